#include "screens/challenge/ChallengeLevelCell.h"
