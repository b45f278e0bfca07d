#include "screens/dialogs/ShopItem.h"
