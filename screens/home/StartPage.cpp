#include "screens/home/StartPage.h"
