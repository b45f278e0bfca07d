#include "screens/stages/SubLevelCell.h"
