/*
 * Tells whether the advert bridge has at least one of three advert kinds ready.
 */
#include "play/game/MyUtils.h"

#include "ads/AdBridge.h"

bool MyUtils::HasADS() {
    return AdBridge::isStaticInterstitialReady() || AdBridge::isVideoInterstitialReady() ||
           AdBridge::isRewardedVideoReady();
}
