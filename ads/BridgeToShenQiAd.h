#pragma once
// BridgeToShenQiAd: a bridge for the ShenQi Ad network, known by type only: not implemented and not among the
// networks the mediation registers.

#include "ads/AdBridgeBase.h"

class BridgeToShenQiAd : public AdBridgeBase {};
