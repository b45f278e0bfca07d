#pragma once
// BridgeToAdmob: the Admob network's place in the mediation order. Not implemented: it keeps the base
// behaviour (no name, no kind supported), so it takes part in every walk and never shows an advert.

#include "ads/AdBridgeBase.h"

class BridgeToAdmob : public AdBridgeBase {};
