#include "screens/home/LoginPage.h"
