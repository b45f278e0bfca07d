#pragma once
// BridgeToDummyAds: a bridge that stands for no network, known by type only: not implemented and not among
// the networks the mediation registers.

#include "ads/AdBridgeBase.h"

class BridgeToDummyAds : public AdBridgeBase {};
