#include "screens/home/HomePage.h"
