#include "screens/home/RootPage.h"
