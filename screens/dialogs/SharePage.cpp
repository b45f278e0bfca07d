#include "screens/dialogs/SharePage.h"
