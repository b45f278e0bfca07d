#include "screens/challenge/ChallengeCategoryCell.h"
