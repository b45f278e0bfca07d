#pragma once
// BridgeToUnityAds: video interstitials and rewarded videos of the Unity Ads network, through its engine
// plug-in (engine::platform::UnityAdsPlugin).

#include <string>

#include "ads/AdBridgeBase.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "engine/scene/Ref.h"

// Starts the network as the component starts, with the game id of the platform (AdSetting:
// UnityAds_Android_GameId on Android, UnityAds_Desktop_GameId on the desktop) and UnityAds_isTestMode;
// without a game id, on an unsupported platform or when the network is already started it stays as it
// is, with an error or a warning. The network loads its adverts by itself. A video interstitial is the
// network's default placement, a rewarded video the placement UnityAds_RewardedVideo_ZoneId. Only an
// advert the network reports finished counts as completed: a failed one logs the error "RewardedVideo
// failed to show.", a skipped one the warning "RewardedVideo was skipped.", for both kinds.
class BridgeToUnityAds : public AdBridgeBase {
public:
    using ShowResult = engine::platform::UnityAdsPlugin::ShowResult;

    // The bridge that started last.
    static inline engine::Ref<BridgeToUnityAds> instance;

    // The completion of the advert being shown.
    Completion onVideoFinish;

    std::string bridgeName() const override;
    bool IsVideoInterstitialSupported() const override { return true; }
    bool IsRewardedVideoSupported() const override { return true; }
    bool IsVideoInterstitialReady() const override;
    bool IsRewardedVideoReady() const override;
    void DisplayVideoInterstitial(Completion onComplete) override;
    void DisplayRewardedVideo(Completion onComplete) override;

protected:
    void Start() override;

private:
    // The plug-in's result callback for the advert being shown; it does nothing once the bridge is gone.
    engine::platform::UnityAdsPlugin::ResultCallback ResultHandler();
    void OnShowResult(ShowResult result);
};
