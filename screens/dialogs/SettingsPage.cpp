#include "screens/dialogs/SettingsPage.h"
