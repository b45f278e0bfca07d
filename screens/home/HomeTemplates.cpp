#include "screens/home/HomeTemplates.h"
void HomeTemplates::Register() {}
