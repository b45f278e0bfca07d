#include "ads/BridgeToToutiaoAd.h"
