#pragma once
// BridgeToToutiaoAd: rewarded videos of the Toutiao Ad network, through its Android SDK.

#include "ads/AdBridgeBase.h"

class BridgeToToutiaoAd : public AdBridgeBase {};
