#include "screens/stages/StageView.h"
