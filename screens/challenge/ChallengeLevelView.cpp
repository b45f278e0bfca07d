#include "screens/challenge/ChallengeLevelView.h"
