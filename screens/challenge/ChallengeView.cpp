#include "screens/challenge/ChallengeView.h"
