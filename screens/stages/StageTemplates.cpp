#include "screens/stages/StageTemplates.h"

void StageTemplates::Register() {}
