#include "screens/dialogs/SetNamePage.h"
