#pragma once
// AdSetting: the ad networks of this build, read once from assets/Settings/AdSetting.json.

#include <string>
#include <string_view>

#include "engine/io/SettingsAsset.h"

// The ids are the product's own (network application, game, slot and placement ids). A network's
// symbol is its bridge name: in bridge lists, event data and the blocked names.
struct AdSetting {
    static constexpr std::string_view kAssetName = "AdSetting";

    bool Admob_Enabled = false;
    std::string Admob_Symbol = "Admob";
    std::string Admob_iOS_AppId, Admob_iOS_BannerId, Admob_iOS_InterstitialId, Admob_iOS_RewardedVideoId;
    std::string Admob_Android_AppId, Admob_Android_BannerId, Admob_Android_InterstitialId,
        Admob_Android_RewardedVideoId;
    std::string Admob_TestDevice;

    bool UnityAds_Enabled = false;
    std::string UnityAds_Symbol = "UnityAds";
    std::string UnityAds_iOS_GameId, UnityAds_Android_GameId;
    std::string UnityAds_Desktop_GameId;  // the game id the desktop builds start the network with
    bool UnityAds_isTestMode = false;
    std::string UnityAds_RewardedVideo_ZoneId;

    bool QQAd_Enabled = false;
    std::string QQAd_Symbol = "QQAd";
    std::string QQAd_Android_AppID, QQAd_Android_InterstitialID, QQAd_Android_RewardVideoID;

    bool OneWay_Enabled = false;
    std::string OneWay_Symbol = "OneWay";
    std::string OneWay_Android_PublishID, OneWay_iOS_PublishID;
    bool OneWay_DebugMode = false;

    bool ToutiaoAd_Enabled = false;
    std::string ToutiaoAd_Symbol = "ToutiaoAd";
    std::string ToutiaoAd_AppID, ToutiaoAd_FeedAd_SlotID, ToutiaoAd_RewardVideoAd_SlotID,
        ToutiaoAd_AppID_4399, ToutiaoAd_RewardVideoAd_SlotID_4399, ToutiaoAd_AppID_VIVO,
        ToutiaoAd_RewardVideoAd_SlotID_VIVO;
    bool ToutiaoAd_Debug = false;

    bool Ad4399_Enabled = false;
    std::string Ad4399_Symbol = "Ad4399";
    std::string Ad4399_AppId, Ad4399_InterstitialAdId, Ad4399_VideoAdId;
    bool Ad4399_Debug = false;

    bool debugLog = false;  // write the mediation's debug lines
    bool debugUI = false;   // draw the mediation's status overlay; flipped at run time, never stored

    // The build's settings, kept for the life of the process (and changed only by the debug toggle).
    static AdSetting& Get() { return engine::Settings<AdSetting>::Get(); }
    static void Read(const engine::SettingsReader& reader, AdSetting& settings);
};
