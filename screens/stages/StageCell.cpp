#include "screens/stages/StageCell.h"
