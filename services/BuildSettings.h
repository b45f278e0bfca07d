#pragma once
// BuildSettings: what describes this build of the game, read once from assets/Settings/BuildSettings.json.

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/SettingsAsset.h"

// A channel a build can be made for, with its build-time switches.
struct Channel {
    std::string key;
    std::string desc;
    std::vector<std::string> symbols;
};

struct BuildSettings {
    static constexpr std::string_view kAssetName = "BuildSettings";

    int TargetFrameRate = 60;
    int BundleVersionCode = 0;
    std::string BundleIosBuild;
    std::string BundleIdentifier;
    std::string BundleIDM4399;
    std::string BundleIDOPPO;
    std::string BundleIDVIVO;
    std::string Commit;
    bool Tracking_Enabled = false;
    std::string TrackingID;
    bool TrackingDeviceAccount = false;
    bool TrackingEnableLog = false;
    std::vector<Channel> iosChannels;
    std::vector<Channel> androidChannels;
    // The product's identities with the outside world: the chat app's application id ("wx" and 16
    // hexadecimal digits) and the web page a shared link points to.
    std::string WeChatAppID;
    std::string WebsiteURL;

    // The build's settings (engine::Settings keeps them for the life of the process).
    static const BuildSettings& Get() { return engine::Settings<BuildSettings>::Get(); }
    static void Read(const engine::SettingsReader& reader, BuildSettings& settings);

    // --- What the build's channel (VersionSetting) and the device say about this build
    // A build for the "test" channel.
    static bool TestBuild();
    // The system language is simplified Chinese, or Chinese of no named kind.
    static bool IsChinese();
    // The player signs on through a store's own account system: every channel but the maker's own page,
    // the two big app stores and "test".
    static bool IsThirdPartySignOn();
    // A channel's symbols switch code on and off when a build is made (the build process applies them);
    // there is nothing to update while the game runs.
    static void UpdateDefineSymbols() {}
};
