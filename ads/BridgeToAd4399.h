#pragma once
// BridgeToAd4399: the 4399 Ad network's place in the mediation order. Not implemented: it keeps the base
// behaviour (no name, no kind supported), so it takes part in every walk and never shows an advert.

#include "ads/AdBridgeBase.h"

class BridgeToAd4399 : public AdBridgeBase {};
