#include "screens/dialogs/ReconnectPage.h"
