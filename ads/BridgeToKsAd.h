#pragma once
// BridgeToKsAd: a bridge for the KsAd network, known by type only: not implemented and not among the
// networks the mediation registers.

#include "ads/AdBridgeBase.h"

class BridgeToKsAd : public AdBridgeBase {};
