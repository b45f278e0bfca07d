#pragma once
// LumenhallConfig: the remote configuration that the version server returns with every successful check.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Static, with no state of its own: every property reads or writes the preference store when used, so
// the last configuration survives restarts and is there before the next check ends. The whole last good
// document is kept under "LumenhallConfig"; a few well-known values are copied into keys of their own;
// any other key, the switches' among them, is read from the document when asked for. Main thread only.
class LumenhallConfig {
public:
    LumenhallConfig() = delete;

    // Takes the version server's reply. A JSON object is stored whole, then its keys are copied in this
    // order: "version", "shareurl", "countrycode", "servertime" (a whole number: its low 32 bits),
    // "serverdate", "ad" (handed to the promotion banner), "build", "patch" and "multi". Each but
    // "servertime" must be a string: a key of another type ends the intake there, logged. The document
    // and the keys before it stay stored, the keys after it are not read, and the error is returned for
    // the caller to report; nullopt otherwise. Any text that gives no object (empty, not JSON, over the
    // server reply limits) keeps the stored values and sets only Multi, from the build's channel.
    static std::optional<std::string> ParseJson(std::string_view json);

    // The stored document's value at `key` when it is a string; `defaultValue` when the document is
    // empty, unreadable or not an object, or has no such key; none for a value of any other type.
    static std::optional<std::string> GetString(std::string_view key, const std::string& defaultValue);
    // GetString with the default's decimal text, then read as a decimal 32-bit integer (an optional '-'
    // and digits, nothing else). A text that does not read, a non-string among them, gives 0.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    // The same with a finite decimal number.
    static float GetFloat(std::string_view key, float defaultValue);

    // --- Stored values (preference key, default)
    static std::string configJson();  // "LumenhallConfig", "": the whole last good document
    static void configJson(const std::string& json);
    static std::string NewestVersion();  // "NewestVersion", "0.0"
    static void NewestVersion(const std::string& version);
    static std::string ShareURL();  // "ShareURL", ""
    static void ShareURL(const std::string& url);
    static std::string CountryCode();  // "CountryCode", "unknow"
    // "unknow" leaves the stored code unchanged.
    static void CountryCode(const std::string& code);
    static std::int32_t ServerTime();  // "ServerTime", 0
    static void ServerTime(std::int32_t time);
    static std::string ServerDate();  // "ServerDate", "01/01/0001 00:00:00"
    static void ServerDate(const std::string& date);
    static std::string FullBuild();  // "FullBuild", ""
    static void FullBuild(const std::string& url);
    static std::string PatchBuild();  // "PatchBuild", ""
    static void PatchBuild(const std::string& url);
    static bool Multi();  // "multi", 1: true only when the stored int is 1
    static void Multi(bool on);
    static std::string GameServer();  // "GameServer", "": no document key feeds it
    static void GameServer(const std::string& address);

    // --- Switches, read from the stored document at every use. A switch can be turned off for every
    // version or for one only (the value is then VersionSetting's bundleVersion). A value that is not a
    // string matches no text.
    static bool ShowAds();            // "noads" neither "1" nor the bundle version
    static bool ShowOfflineAds();     // "offlineads" neither "0" nor the bundle version
    static bool ShowForcedAds();      // "forceads" neither "0" nor the bundle version
    static bool ShowExtraBonus();     // "extrabonus" neither "0" nor the bundle version
    static bool ShowFreeGold();       // "freegold" neither "0" nor the bundle version
    static bool ShowRealname();       // "realname" is the bundle version: on for that version only
    static bool ShareEnable();        // "share" (default "1") neither empty nor "0"
    static bool BindAccountEnable();  // "bindaccount" (default 1) read by GetInt is not 0
    static bool WechatShareEnable();  // "wechat" (default "1") is "1"
};
