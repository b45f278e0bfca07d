/*
 * Supplies the defaults that keep a bridge out of every show until a network overrides them, and
 * the countdown that drives loading. Update calls the virtual ready and request methods, so an
 * override of those is enough to have adverts loaded. OnDestroy takes the bridge off the AdBridge
 * list.
 */
#include "ads/AdBridgeBase.h"

#include "ads/AdBridge.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"

std::string AdBridgeBase::bridgeName() const {
    return {};
}

float AdBridgeBase::requestInterval() const {
    return 15;
}

bool AdBridgeBase::IsStaticInterstitialSupported() const {
    return false;
}

bool AdBridgeBase::IsVideoInterstitialSupported() const {
    return false;
}

bool AdBridgeBase::IsRewardedVideoSupported() const {
    return false;
}

bool AdBridgeBase::IsStaticInterstitialReady() const {
    return false;
}

void AdBridgeBase::RequestStaticInterstitial() {}

void AdBridgeBase::DisplayStaticInterstitial(Completion) {
    FailNotSupported("static interstitial");
}

bool AdBridgeBase::IsVideoInterstitialReady() const {
    return false;
}

void AdBridgeBase::RequestVideoInterstitial() {}

void AdBridgeBase::DisplayVideoInterstitial(Completion) {
    FailNotSupported("video interstitial");
}

bool AdBridgeBase::IsRewardedVideoReady() const {
    return false;
}

void AdBridgeBase::RequestRewardedVideo() {}

void AdBridgeBase::DisplayRewardedVideo(Completion) {
    FailNotSupported("rewarded video");
}

void AdBridgeBase::Update() {
    requestTime -= static_cast<float>(GetScene().GetClock().DeltaTime());
    if (requestTime > 0) return;
    // Set rather than added to, so overshoot is discarded: at -0.4 the next step is still a full
    // 15 s away with the default interval, and one long frame cannot set off several steps in a
    // row.
    requestTime = requestInterval();
    if (!IsStaticInterstitialReady()) RequestStaticInterstitial();
    if (!IsVideoInterstitialReady()) RequestVideoInterstitial();
    if (!IsRewardedVideoReady()) RequestRewardedVideo();
}

void AdBridgeBase::OnDestroy() {
    AdBridge::RemoveBridge(*this);
}

void AdBridgeBase::FailNotSupported(std::string_view kind) const {
    engine::Log::Error("AdBridge :: bridge \"{}\" ({}) cannot display a {}: not supported", bridgeName(),
                       TypeName(), kind);
}
