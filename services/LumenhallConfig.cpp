/*
 * Takes the version server's reply apart into the preference store and answers later questions
 * from there. ParseJson stores the raw document first, then Intake hands single keys to the
 * property setters and the promotion banner. The properties read their own preference keys, while
 * GetString parses the stored document again; GetInt, GetFloat and the switches are built on
 * GetString. A property and the document can therefore differ: a property's setter leaves the
 * document alone, and an intake that stops early leaves the later properties at their older
 * values.
 */
#include "services/LumenhallConfig.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "services/Promotion.h"
#include "services/ServerPath.h"
#include "services/VersionSetting.h"

namespace {

using Json = nlohmann::json;

constexpr std::string_view kConfigKey = "LumenhallConfig";
constexpr std::string_view kNewestVersionKey = "NewestVersion";
constexpr std::string_view kShareURLKey = "ShareURL";
constexpr std::string_view kCountryCodeKey = "CountryCode";
constexpr std::string_view kServerTimeKey = "ServerTime";
constexpr std::string_view kServerDateKey = "ServerDate";
constexpr std::string_view kFullBuildKey = "FullBuild";
constexpr std::string_view kPatchBuildKey = "PatchBuild";
constexpr std::string_view kMultiKey = "multi";
constexpr std::string_view kGameServerKey = "GameServer";

constexpr std::string_view kUnknownCountry = "unknow";

engine::PreferenceStore& Store() {
    return engine::Prefs();
}

const std::string& BundleVersion() {
    return VersionSetting::Get().bundleVersion;
}

// The channels that run with Multi on while no configuration has come.
bool ChannelRunsMulti() {
    const std::string& channel = VersionSetting::Get().channel;
    return channel == channels::korvalen || channel == channels::appstore || channel == channels::googleplay;
}

// True unless the switch's value (missing: "") is `off` or the bundle version.
bool NotTurnedOff(std::string_view key, std::string_view off) {
    // A value that is not a string comes back as none, which differs from both texts, so the
    // switch stays on. With bundle version 1.2, an "offlineads" of "0" or "1.2" turns the switch
    // off, while "1.1" or a missing key leaves it on.
    const std::optional<std::string> value = LumenhallConfig::GetString(key, "");
    return value != off && value != BundleVersion();
}

// A document as JSON of any kind; none for an empty text, and for one that does not read (logged).
std::optional<Json> ReadDocument(std::string_view text) {
    // Empty is what configJson() gives before a first reply has been stored, so it passes without
    // a log line.
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<Json> document = ParseServerReply(text, error);
    if (!document) engine::Log::Debug("ParseJson Failed! {}", error);
    return document;
}

// Hands the document's keys, one at a time, to what stores them. The first key of the wrong type is
// logged and kept as the error; the caller stops there.
class Intake {
public:
    // Keeps only a reference: the document must outlive the Intake.
    explicit Intake(const Json& document) : document_(document) {}

    // Calls take(text) when `key` holds a string. True also when the key is missing.
    template <class Take>
    bool String(std::string_view key, Take take) {
        const auto it = document_.find(key);
        if (it == document_.end()) return true;
        if (!it->is_string()) return WrongType(key, *it, "string");
        take(it->template get<std::string>());
        return true;
    }

    // Calls take(low 32 bits) when `key` holds a whole number. True also when the key is missing.
    template <class Take>
    bool LowBitsOfInteger(std::string_view key, Take take) {
        const auto it = document_.find(key);
        if (it == document_.end()) return true;
        if (!it->is_number_integer()) return WrongType(key, *it, "whole number");
        // The two kinds are read apart so that numbers above the signed 64-bit range keep their
        // bits. 4294967297 (2^32 + 1) gives 1, 2147483648 gives -2147483648, and -1 stays -1.
        const std::uint64_t bits = it->is_number_unsigned()
                                       ? it->template get<std::uint64_t>()
                                       : static_cast<std::uint64_t>(it->template get<std::int64_t>());
        take(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    // The false returned here is what ends the && chain in ParseJson, so a document records one
    // error at most.
    bool WrongType(std::string_view key, const Json& value, std::string_view expected) {
        error_ = fmt::format("the configuration's \"{}\" is a JSON {}, not a {}", key, value.type_name(),
                             expected);
        engine::Log::Warning("LumenhallConfig :: {}; it and the keys after it are not read", error_);
        return false;
    }

    const Json& document_;
    std::string error_;
};

}  // namespace

std::optional<std::string> LumenhallConfig::ParseJson(std::string_view json) {
    const std::optional<Json> document = ReadDocument(json);
    if (!document || !document->is_object()) {
        // This replaces even a Multi that an earlier good reply had set.
        Multi(ChannelRunsMulti());
        return std::nullopt;
    }
    // Stored ahead of the key checks, so GetString and the switches already see the new document
    // when the intake stops early.
    configJson(std::string(json));

    Intake intake(*document);
    // Collected instead of applied in the callback, because a missing "multi" must turn Multi on
    // and the callback does not run for a missing key.
    std::optional<std::string> multi;
    // && runs left to right and stops at the first false, which gives both the copying order and
    // the early end. If "servertime" is a string, for example, the version, share address and
    // country code are already replaced, while the server time and all that follows, Multi
    // included, keep their older values.
    const bool complete =
        intake.String("version", [](const std::string& text) { NewestVersion(text); }) &&
        intake.String("shareurl", [](const std::string& text) { ShareURL(text); }) &&
        intake.String("countrycode", [](const std::string& text) { CountryCode(text); }) &&
        intake.LowBitsOfInteger("servertime", [](std::int32_t time) { ServerTime(time); }) &&
        intake.String("serverdate", [](const std::string& text) { ServerDate(text); }) &&
        intake.String("ad", Promotion::ShowPromotion) &&
        intake.String("build", [](const std::string& text) { FullBuild(text); }) &&
        intake.String("patch", [](const std::string& text) { PatchBuild(text); }) &&
        intake.String("multi", [&multi](const std::string& text) { multi = text; });
    if (!complete) return intake.Error();
    // Off everywhere with "0", or for one version only with that version's text.
    Multi(!multi || (*multi != "0" && *multi != BundleVersion()));
    return std::nullopt;
}

std::optional<std::string> LumenhallConfig::GetString(std::string_view key, const std::string& defaultValue) {
    // Parsed afresh on each call, so a newly stored document counts at once; a run of lookups
    // costs as many parses.
    const std::optional<Json> document = ReadDocument(configJson());
    if (!document || !document->is_object()) return defaultValue;
    const auto it = document->find(key);
    if (it == document->end()) return defaultValue;
    // None instead of the default lets callers tell a wrong type from a missing key: GetInt makes
    // 0 of it even when its default is 1.
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::int32_t LumenhallConfig::GetInt(std::string_view key, std::int32_t defaultValue) {
    // The default goes through the same text and parser as a stored value, so a missing key gives
    // it back unchanged.
    const std::optional<std::string> text = GetString(key, fmt::format("{}", defaultValue));
    if (!text) return 0;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars reports overflow but accepts trailing characters, hence the check of the end.
    // "12" gives 12; "12x", "+12" and "2147483648" give 0.
    return error == std::errc() && end == text->data() + text->size() ? value : 0;
}

float LumenhallConfig::GetFloat(std::string_view key, float defaultValue) {
    const std::optional<std::string> text = GetString(key, fmt::format("{}", defaultValue));
    if (!text) return 0;
    float value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars reads "inf" and "nan" as numbers, so isfinite is needed to turn them into 0.
    // "1e3" gives 1000; "0,5" gives 0, as reading stops at the comma.
    return error == std::errc() && end == text->data() + text->size() && std::isfinite(value) ? value : 0;
}

std::string LumenhallConfig::configJson() {
    return Store().GetString(kConfigKey, "");
}
void LumenhallConfig::configJson(const std::string& json) {
    Store().SetString(kConfigKey, json);
}

std::string LumenhallConfig::NewestVersion() {
    return Store().GetString(kNewestVersionKey, "0.0");
}
void LumenhallConfig::NewestVersion(const std::string& version) {
    Store().SetString(kNewestVersionKey, version);
}

std::string LumenhallConfig::ShareURL() {
    return Store().GetString(kShareURLKey, "");
}
void LumenhallConfig::ShareURL(const std::string& url) {
    Store().SetString(kShareURLKey, url);
}

std::string LumenhallConfig::CountryCode() {
    return Store().GetString(kCountryCodeKey, kUnknownCountry);
}
void LumenhallConfig::CountryCode(const std::string& code) {
    // Without this check a reply carrying the placeholder would overwrite a code learned earlier.
    // An empty code is not the placeholder and is stored.
    if (code != kUnknownCountry) Store().SetString(kCountryCodeKey, code);
}

std::int32_t LumenhallConfig::ServerTime() {
    return Store().GetInt(kServerTimeKey, 0);
}
void LumenhallConfig::ServerTime(std::int32_t time) {
    Store().SetInt(kServerTimeKey, time);
}

std::string LumenhallConfig::ServerDate() {
    return Store().GetString(kServerDateKey, "01/01/0001 00:00:00");
}
void LumenhallConfig::ServerDate(const std::string& date) {
    Store().SetString(kServerDateKey, date);
}

std::string LumenhallConfig::FullBuild() {
    return Store().GetString(kFullBuildKey, "");
}
void LumenhallConfig::FullBuild(const std::string& url) {
    Store().SetString(kFullBuildKey, url);
}

std::string LumenhallConfig::PatchBuild() {
    return Store().GetString(kPatchBuildKey, "");
}
void LumenhallConfig::PatchBuild(const std::string& url) {
    Store().SetString(kPatchBuildKey, url);
}

bool LumenhallConfig::Multi() {
    return Store().GetInt(kMultiKey, 1) == 1;
}
void LumenhallConfig::Multi(bool on) {
    Store().SetInt(kMultiKey, on ? 1 : 0);
}

std::string LumenhallConfig::GameServer() {
    return Store().GetString(kGameServerKey, "");
}
void LumenhallConfig::GameServer(const std::string& address) {
    Store().SetString(kGameServerKey, address);
}

bool LumenhallConfig::ShowAds() {
    // The off value is "1" because the key names the opposite of the switch.
    return NotTurnedOff("noads", "1");
}
bool LumenhallConfig::ShowOfflineAds() {
    return NotTurnedOff("offlineads", "0");
}
bool LumenhallConfig::ShowForcedAds() {
    return NotTurnedOff("forceads", "0");
}
bool LumenhallConfig::ShowExtraBonus() {
    return NotTurnedOff("extrabonus", "0");
}
bool LumenhallConfig::ShowFreeGold() {
    return NotTurnedOff("freegold", "0");
}
bool LumenhallConfig::ShowRealname() {
    return GetString("realname", "") == BundleVersion();
}
bool LumenhallConfig::ShareEnable() {
    const std::optional<std::string> value = GetString("share", "1");
    // A "share" that is not a string gives none and turns sharing off, whereas the switches using
    // NotTurnedOff stay on in that case.
    return value && !value->empty() && *value != "0";
}
bool LumenhallConfig::BindAccountEnable() {
    // Text that GetInt cannot read counts as 0, so "yes" turns binding off, and so does the JSON
    // number 1, which is not a string.
    return GetInt("bindaccount", 1) != 0;
}
bool LumenhallConfig::WechatShareEnable() {
    // Comparing the optional itself makes none unequal to "1", so a value of another type turns
    // this off.
    return GetString("wechat", "1") == "1";
}
