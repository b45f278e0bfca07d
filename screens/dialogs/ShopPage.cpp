#include "screens/dialogs/ShopPage.h"
