#include "screens/challenge/ChallengeTemplates.h"

void ChallengeTemplates::Register() {}
