#include "screens/stages/LevelCell.h"
