#include "screens/home/ResourceBar.h"
