#include "screens/stages/LevelView.h"
