/*
 * Copies the build's settings from a keyed reader into the BuildSettings record and answers
 * questions about the build's channel and the device's language. The record is filled by Read,
 * while the questions go to VersionSetting and the system services on each call and use none of
 * its fields.
 */
#include "services/BuildSettings.h"

#include "engine/platform/SystemServices.h"
#include "services/VersionSetting.h"

namespace {

// Reads one entry of a channel list; ReadList is given it for both platforms' lists.
void ReadChannel(const engine::SettingsReader& reader, Channel& channel) {
    reader.Read("key", channel.key);
    reader.Read("desc", channel.desc);
    reader.Read("symbols", channel.symbols);
}

}  // namespace

// A new setting needs a field in the struct and a line here with the exact key used in the asset.
void BuildSettings::Read(const engine::SettingsReader& reader, BuildSettings& settings) {
    reader.Read("TargetFrameRate", settings.TargetFrameRate);
    reader.Read("BundleVersionCode", settings.BundleVersionCode);
    reader.Read("BundleIosBuild", settings.BundleIosBuild);
    reader.Read("BundleIdentifier", settings.BundleIdentifier);
    reader.Read("BundleIDM4399", settings.BundleIDM4399);
    reader.Read("BundleIDOPPO", settings.BundleIDOPPO);
    reader.Read("BundleIDVIVO", settings.BundleIDVIVO);
    reader.Read("Commit", settings.Commit);
    reader.Read("Tracking_Enabled", settings.Tracking_Enabled);
    reader.Read("TrackingID", settings.TrackingID);
    reader.Read("TrackingDeviceAccount", settings.TrackingDeviceAccount);
    reader.Read("TrackingEnableLog", settings.TrackingEnableLog);
    reader.ReadList("iosChannels", settings.iosChannels, ReadChannel);
    reader.ReadList("androidChannels", settings.androidChannels, ReadChannel);
    reader.Read("WeChatAppID", settings.WeChatAppID);
    reader.Read("WebsiteURL", settings.WebsiteURL);
}

bool BuildSettings::TestBuild() {
    return VersionSetting::Get().channel == channels::test;
}

bool BuildSettings::IsChinese() {
    const std::string language = engine::platform::SystemServices::Current().Language();
    // Whole names are compared, so "ChineseTraditional" gives false.
    return language == "Chinese" || language == "ChineseSimplified";
}

bool BuildSettings::IsThirdPartySignOn() {
    const std::string& channel = VersionSetting::Get().channel;
    // The test names the exceptions, so a newly added channel counts as third-party sign-on until
    // it is listed here.
    return channel != channels::appstore && channel != channels::test && channel != channels::korvalen &&
           channel != channels::googleplay;
}
