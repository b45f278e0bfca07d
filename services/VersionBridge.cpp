#include "services/VersionBridge.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/UrlEncode.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/SystemServices.h"
#include "engine/scene/Scene.h"
#include "services/BuildSettings.h"
#include "services/LauncherType.h"
#include "services/Localization.h"
#include "services/LumenhallConfig.h"
#include "services/MobileNative.h"
#include "services/MobileNativeDesktop.h"
#include "services/ServerPath.h"
#include "services/VersionSetting.h"

namespace {

constexpr int kRunStatus = 200;
// A build address ending in this is a package the app downloads and installs itself.
constexpr std::string_view kInAppBuildMark = "#apk";
// A build is large: the low-speed limit, not a total timeout, ends a transfer that stops.
constexpr engine::HttpOptions kDownloadOptions{.totalTimeoutSeconds = 0};
// Of the reply, in the debug log.
constexpr std::size_t kLoggedReplyBytes = 1024;

std::chrono::seconds LocalZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

// The running platform as the server knows platforms ("Android" on the phone, "IPhonePlayer" on the
// iPhone); this desktop build calls itself "LinuxPlayer".
std::string_view PlatformName() {
    return engine::platform::AndroidInterop::Current().Available() ? "Android" : "LinuxPlayer";
}

// Runs a copy, so an action that replaces the slot it came from finishes safely.
void Run(const VersionBridge::Action& slot) {
    if (!slot) return;
    const VersionBridge::Action action = slot;
    action();
}

struct UpgradeOffer {
    std::string version;
    std::string build;
};

// The texts "version" and "build" of a reply; none, with the reason, for anything else.
std::optional<UpgradeOffer> ReadUpgradeOffer(std::string_view reply, std::string& error) {
    const std::optional<nlohmann::json> json = ParseServerReply(reply, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        error = fmt::format("the reply is a JSON {}, not an object", json->type_name());
        return std::nullopt;
    }
    UpgradeOffer offer;
    for (const auto& [key, field] :
         {std::pair{"version", &offer.version}, std::pair{"build", &offer.build}}) {
        const auto found = json->find(key);
        if (found == json->end() || !found->is_string()) {
            error = fmt::format("the reply has no text \"{}\"", key);
            return std::nullopt;
        }
        *field = found->get<std::string>();
    }
    return offer;
}

// The localized offer with the version put in; a text that is no format is shown as it stands.
std::string UpgradeMessage(const std::string& version) {
    const std::string format = Localization::Text("upgrade-popup");
    try {
        return fmt::format(fmt::runtime(format), version);
    } catch (const fmt::format_error& error) {
        engine::Log::Warning(
            "VersionBridge :: the text \"upgrade-popup\" \"{}\" is no format for the version ({})", format,
            error.what());
        return format;
    }
}

// A headless run has nobody at a desktop to see what would open.
void OpenWithSystem(const std::string& address) {
    engine::platform::SystemServices& system = engine::platform::SystemServices::Current();
    if (!system.Windowed()) {
        engine::Log::Info("VersionBridge :: \"{}\" is not opened: a headless run has no desktop",
                          engine::Excerpt(address));
        return;
    }
    if (const std::string error = system.OpenAddress(address); !error.empty())
        engine::Log::Warning("VersionBridge :: cannot open \"{}\": {}", engine::Excerpt(address), error);
}

}  // namespace

VersionBridge::VersionBridge()
    : serverURL([] { return VersionSetting::Get().ServerURL(); }), zoneOffset(LocalZoneOffset) {}

void VersionBridge::Init() {
    versionServer = VersionSetting::Get().ServerURL(LauncherType::production).value_or("");
}

void VersionBridge::SetLoadingAction(Action show, Action hide) {
    OnLoadingShow = std::move(show);
    OnLoadingHide = std::move(hide);
}

void VersionBridge::SetDownloadBuildAction(Action start, ProgressAction progress, Action end) {
    OnDownloadBuildStart = std::move(start);
    OnDownloadBuildProgress = std::move(progress);
    OnDownloadBuidEnd = std::move(end);
}

void VersionBridge::SetAlertAction(AlertAction alert) {
    OnAlert = std::move(alert);
}

void VersionBridge::GetServerPath(Action onSuccess, Action onFailed) {
    OnGetServerPathSuccess = std::move(onSuccess);
    OnGetServerPathFailed = std::move(onFailed);
    if (IsChecking()) return;
    std::optional<std::string> server = serverURL ? serverURL() : std::nullopt;
    if (!server) {
        engine::Log::Warning(
            "VersionBridge :: the build names no version server for its launcher {}; nothing is sent",
            LauncherTypeName(VersionSetting::Get().launcher));
        Run(OnGetServerPathFailed);
        return;
    }
    checkInProgress = StartSequence(GetServerPathProcess(std::move(*server)));
}

bool VersionBridge::NeedServerPathRefresh() const {
    return !lastServerPathRefreshTime ||
           GetScene().GetClock().UnscaledTime() - *lastServerPathRefreshTime >= kRefreshSeconds;
}

void VersionBridge::Log(std::string_view message) {
    if (VersionSetting::Get().showLog) engine::Log::Debug("VersionBridge :: {}", message);
}

// A stopped routine (its node deactivated) is no check in progress.
bool VersionBridge::IsChecking() const {
    return checkInProgress != 0 && GetScene().GetSequencer().IsRunning(checkInProgress);
}

engine::Sequence VersionBridge::GetServerPathProcess(std::string server) {
    ShowLoading();
    versionServer = std::move(server);
    const std::string url = RequestURL(versionServer);
    isRelogin = true;
    Log(url);
    const std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url);
    // A named wait: GCC 12 destroys a lambda made inside a co_await expression twice.
    engine::WaitUntil answered([request] { return request->IsDone(); });
    co_await answered;

    HideLoading();
    versionResponse = request->Text();
    const int status = request->Status();
    if (!request->Error().empty())
        engine::Log::Warning("VersionBridge :: GetServerPathProcess error: {}", request->Error());
    else if (status != kRunStatus && status != kUpgradeStatus)
        engine::Log::Warning("VersionBridge :: GetServerPathProcess error: {} answered HTTP status {}",
                             versionServer, status);
    Log(engine::Excerpt(versionResponse, kLoggedReplyBytes));
    checkInProgress = 0;
    HandleReply(status);
}

// Every value is percent-encoded: none can add a parameter or change the address.
std::string VersionBridge::RequestURL(const std::string& server) const {
    const VersionSetting& settings = VersionSetting::Get();
    const auto zoneHours = std::chrono::duration_cast<std::chrono::hours>(zoneOffset()).count();  // toward 0
    return fmt::format(
        "{0}?id={1}&channel={2}&version={3}&lang={4}&tz={5}&platform={6}&relogin={7}&runtime={8}", server,
        engine::UrlEncode(settings.lumenhallID), engine::UrlEncode(settings.channel),
        engine::UrlEncode(settings.bundleVersion),
        engine::UrlEncode(engine::platform::SystemServices::Current().Language()), zoneHours, PlatformName(),
        isRelogin ? "True" : "False", LauncherTypeName(settings.launcher));
}

void VersionBridge::HandleReply(int status) {
    if (status == kUpgradeStatus)
        Upgrade();
    else if (status != kRunStatus)
        OfferRetry();
    else
        HandleServerPath();
}

// The last good configuration stays; only its channel default is applied.
void VersionBridge::OfferRetry() {
    LumenhallConfig::ParseJson("");
    Action retry = [onSuccess = OnGetServerPathSuccess, onFailed = OnGetServerPathFailed] {
        VersionBridge::Instance().GetServerPath(onSuccess, onFailed);
    };
    // Never empty: the dialog has its cancel button whether or not the caller listens.
    Action cancel = [onFailed = OnGetServerPathFailed] { Run(onFailed); };
    Alert(Localization::Text("network-error"), std::move(retry), std::move(cancel));
}

void VersionBridge::HandleServerPath() {
    std::string error;
    const std::optional<ServerPath> path = ServerPath::Parse(versionResponse, error);
    if (!path) {
        RefuseUnreadable(error);
        return;
    }
    if (path->Command == ServerPath::kMaintenance) {
        Refuse(Localization::Text("server-maintain"));
        return;
    }
    if (path->Command != ServerPath::kRun) {
        Refuse(path->Message.empty() ? Localization::Text("network-error") : path->Message);
        return;
    }
    if (const std::optional<std::string> configError = LumenhallConfig::ParseJson(versionResponse)) {
        RefuseUnreadable(*configError);
        return;
    }
    lastServerPathRefreshTime = GetScene().GetClock().UnscaledTime();
    Run(OnGetServerPathSuccess);
}

void VersionBridge::Refuse(const std::string& message) {
    Alert(message);
    Run(OnGetServerPathFailed);
}

void VersionBridge::RefuseUnreadable(const std::string& error) {
    engine::Log::Warning("VersionBridge :: the reply of {} cannot be read: {}", versionServer, error);
    Refuse(Localization::Text("network-error"));
}

void VersionBridge::ShowLoading() {
    if (OnLoadingShow)
        OnLoadingShow();
    else
        MobileNative::ShowLoading();
}

void VersionBridge::HideLoading() {
    if (OnLoadingHide)
        OnLoadingHide();
    else
        MobileNative::HideLoading();
}

void VersionBridge::Alert(const std::string& message, Action ok, Action cancel) {
    if (OnAlert) {
        OnAlert(message, std::move(ok), std::move(cancel));
        return;
    }
    const std::string cancelLabel = cancel ? Localization::Text("btn-cancel") : std::string();
    MobileNative::Alert("", message, Localization::Text("btn-ok"), std::move(ok), cancelLabel,
                        std::move(cancel));
}

bool VersionBridge::Upgrade() {
    if (versionResponse.empty()) return false;
    std::string error;
    const std::optional<UpgradeOffer> offer = ReadUpgradeOffer(versionResponse, error);
    if (!offer) {
        engine::Log::Warning("VersionBridge :: Upgrade JsonConvert Error:{} ({})",
                             engine::Excerpt(versionResponse), error);
        Alert(Localization::Text("network-error"));
        return true;
    }
    Alert(UpgradeMessage(offer->version),
          [build = offer->build] { VersionBridge::Instance().FetchBuild(build); });
    return true;
}

// The address comes from the server: only what the game may open leaves it.
void VersionBridge::FetchBuild(const std::string& address) {
    if (address.empty()) return;
    if (!mobilenative::IsOpenableHere(address)) {
        engine::Log::Warning(
            "VersionBridge :: the build address \"{}\" is not one the game opens here; ignored",
            engine::Excerpt(address));
        return;
    }
    if (address.ends_with(kInAppBuildMark))
        StartSequence(DownloadBuild(address));
    else
        OpenWithSystem(address);
}

// The HTTP layer writes the file only once complete and deletes what it wrote when the transfer fails or
// is dropped, as it is when this routine stops early.
engine::Sequence VersionBridge::DownloadBuild(std::string url) {
    const std::filesystem::path file =
        engine::DataFolder() / fmt::format("{}.apk", BuildSettings::Get().BundleIdentifier);
    Run(OnDownloadBuildStart);
    const std::shared_ptr<engine::HttpRequest> request = engine::Http::Download(url, file, kDownloadOptions);
    while (!request->IsDone()) {
        if (OnDownloadBuildProgress) OnDownloadBuildProgress(request->Progress());
        co_await engine::WaitSeconds{kProgressSeconds};
    }
    Run(OnDownloadBuidEnd);
    if (!request->Error().empty()) {
        engine::Log::Warning("VersionBridge :: DownloadBuild: {}", request->Error());
        co_return;
    }
    MobileNative::InstallApp(file.string());
}
