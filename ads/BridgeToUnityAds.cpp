/*
 * Connects the game's advert calls to the Unity Ads plug-in: start-up checks the settings and
 * initialises the network, and the display calls pass a result callback to the plug-in's Show. The
 * caller's completion waits in onVideoFinish until OnShowResult gets the plug-in's verdict. Both
 * kinds of advert share that one slot, so a new display call replaces a completion still waiting
 * there.
 */
#include "ads/BridgeToUnityAds.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "engine/io/Log.h"

using engine::platform::UnityAdsPlugin;

namespace {

// The game id of the platform the game runs on.
const std::string& GameId(const AdSetting& settings) {
#if defined(__ANDROID__)
    return settings.UnityAds_Android_GameId;
#else
    // Taken by every build that is not Android, not just the desktop ones.
    return settings.UnityAds_Desktop_GameId;
#endif
}

// fmt would print a bool as lowercase "true" or "false".
const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::string BridgeToUnityAds::bridgeName() const {
    return AdSetting::Get().UnityAds_Symbol;
}

bool BridgeToUnityAds::IsVideoInterstitialReady() const {
    return UnityAdsPlugin::Current().IsReady();
}

bool BridgeToUnityAds::IsRewardedVideoReady() const {
    return UnityAdsPlugin::Current().IsReady(AdSetting::Get().UnityAds_RewardedVideo_ZoneId);
}

void BridgeToUnityAds::DisplayVideoInterstitial(Completion onComplete) {
    UnityAdsPlugin& plugin = UnityAdsPlugin::Current();
    // The readiness is only logged: Show is called whatever it says.
    AdBridge::Log(fmt::format("AdBridge :: UnityAds isReady:{0} isInitialized:{1} isSupported:{2}",
                              TrueOrFalse(plugin.IsReady()), TrueOrFalse(plugin.IsInitialized()),
                              TrueOrFalse(plugin.IsSupported())));
    // Stored before Show, so the completion is in place however early the result arrives. With an
    // empty one no callback is passed, and the result is then not logged either.
    onVideoFinish = std::move(onComplete);
    if (onVideoFinish)
        plugin.Show(ResultHandler());
    else
        plugin.Show();
}

void BridgeToUnityAds::DisplayRewardedVideo(Completion onComplete) {
    onVideoFinish = std::move(onComplete);
    UnityAdsPlugin::Current().Show(AdSetting::Get().UnityAds_RewardedVideo_ZoneId, ResultHandler());
}

void BridgeToUnityAds::Start() {
    // Set before the checks, so the bridge is published even when the network is not initialised
    // below.
    instance = this;
    const AdSetting& settings = AdSetting::Get();
    const std::string& gameId = GameId(settings);
    UnityAdsPlugin& plugin = UnityAdsPlugin::Current();
    if (gameId.empty()) {
        engine::Log::Error("Failed to initialize Unity Ads. Game ID is null or empty.");
        return;
    }
    if (!plugin.IsSupported()) {
        engine::Log::Warning("Unable to initialize Unity Ads. Platform not supported.");
        return;
    }
    if (plugin.IsInitialized()) {
        engine::Log::Warning("Unity Ads is already initialized.");
        return;
    }
    AdBridge::Log(fmt::format("Initialize Unity Ads using Game ID {0} with Test Mode {1}.", gameId,
                              settings.UnityAds_isTestMode ? "enabled" : "disabled"));
    plugin.Initialize(gameId, settings.UnityAds_isTestMode);
}

UnityAdsPlugin::ResultCallback BridgeToUnityAds::ResultHandler() {
    return [self = engine::Ref<BridgeToUnityAds>(this)](ShowResult result) {
        if (self) self->OnShowResult(result);
    };
}

void BridgeToUnityAds::OnShowResult(ShowResult result) {
    switch (result) {
        // Failed and Skipped return without running the completion, so the caller gets no call for
        // them.
        case ShowResult::Failed: engine::Log::Error("RewardedVideo failed to show."); return;
        case ShowResult::Skipped: engine::Log::Warning("RewardedVideo was skipped."); return;
        // The slot is emptied before the call, so a completion that displays another advert can
        // store a new one there and keep it.
        case ShowResult::Finished:
            // Taken, so a second report of the same advert cannot complete it twice.
            if (Completion finished = std::exchange(onVideoFinish, {})) finished();
            return;
    }
    // Reached only by a value outside the three cases, as each of them returns.
    engine::Log::Error("BridgeToUnityAds: unknown show result {}", static_cast<int>(result));
}
