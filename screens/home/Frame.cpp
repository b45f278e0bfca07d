#include "screens/home/Frame.h"
