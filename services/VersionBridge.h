#pragma once
// VersionBridge: the version check against the maker's version server, and the upgrade it may demand.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/SceneSingleton.h"
#include "engine/time/Sequence.h"
#include "engine/time/Sequencer.h"

// A scene singleton on the node "VersionBridge" under "[KORVALEN]". GetServerPath sends the build's and
// the device's facts to the version server of VersionSetting's launcher, as the query
//   ?id=<lumenhallID>&channel=<channel>&version=<bundleVersion>&lang=<system language>&tz=<zone offset's
//   whole hours, toward 0>&platform=<Android|LinuxPlayer>&relogin=<False, then True>&runtime=<launcher>
// with every value percent-encoded, and acts on the answer:
//   200, Command "0"   the reply is the remote configuration (LumenhallConfig::ParseJson); onSuccess
//   200, Command "1"   the "server-maintain" alert, then onFailed
//   200, other command the reply's Message (the "network-error" text when it is empty), then onFailed
//   200, unreadable    (not JSON, no object, a configuration key of the wrong type) "network-error",
//                      then onFailed
//   600                the upgrade offer (Upgrade); neither callback runs
//   anything else      (no reply at all is status 0) the configuration's channel default, then the
//                      "network-error" alert: OK checks again with the same callbacks, cancel runs
//                      onFailed
// The texts come from Localization. The hooks let the game show its own loading indicator, alert and
// download window; without them the native bridge's loading indicator and alert are used. Main thread
// only.
class VersionBridge : public SceneSingleton<VersionBridge> {
public:
    using Action = std::function<void()>;
    using ProgressAction = std::function<void(float)>;
    using AlertAction = std::function<void(const std::string& message, Action ok, Action cancel)>;

    // The status by which the server demands an upgrade.
    static constexpr int kUpgradeStatus = 600;
    static constexpr double kRefreshSeconds = 60;
    static constexpr double kProgressSeconds = 0.1;

    std::string versionServer;    // the base URL of the last check; the production server's before one
    std::string versionResponse;  // the body of the last reply

    // Where a check gets what the build settings do not say; tests give their own. The server's base
    // URL, ending in "/": VersionSetting's for its launcher, none when the build names no server, and
    // then nothing is sent.
    std::function<std::optional<std::string>()> serverURL;
    // The local time zone's offset from UTC at the moment of the check.
    std::function<std::chrono::seconds()> zoneOffset;

    // Any hook may be left empty.
    void SetLoadingAction(Action show, Action hide);
    void SetDownloadBuildAction(Action start, ProgressAction progress, Action end);
    void SetAlertAction(AlertAction alert);

    // Runs the version check. The callbacks replace earlier ones; during a check nothing else happens,
    // so one check runs at a time and ends with the newest callbacks. See the class comment for which
    // one runs. Without a server for the launcher, a warning and onFailed.
    void GetServerPath(Action onSuccess, Action onFailed);

    // At least kRefreshSeconds of unscaled game time since the last successful check, or none yet.
    bool NeedServerPathRefresh() const;

    // Offers the upgrade that the last reply describes ("version" and "build", both texts): the
    // "upgrade-popup" alert with the version, whose OK fetches the build. A build address ending in
    // "#apk" is downloaded into the data folder as "<BundleIdentifier>.apk", reported through the
    // download hooks every kProgressSeconds of game time, and handed to MobileNative::InstallApp; any
    // other is opened with the system. Addresses that mobilenative::IsOpenableHere refuses are logged
    // and neither fetched nor opened. A reply that is not such an object gives the "network-error"
    // alert. False only when there is no reply text.
    bool Upgrade();

    // A debug line, written only while VersionSetting::showLog is on.
    static void Log(std::string_view message);

    std::string GetMountObjectName() const override { return "[KORVALEN]"; }

protected:
    void Init() override;

private:
    friend class SceneSingleton<VersionBridge>;
    VersionBridge();

    bool IsChecking() const;
    engine::Sequence GetServerPathProcess(std::string server);
    std::string RequestURL(const std::string& server) const;
    void HandleReply(int status);
    void OfferRetry();
    void HandleServerPath();
    void Refuse(const std::string& message);
    void RefuseUnreadable(const std::string& error);
    void ShowLoading();
    void HideLoading();
    void Alert(const std::string& message, Action ok = {}, Action cancel = {});
    void FetchBuild(const std::string& address);
    engine::Sequence DownloadBuild(std::string url);

    Action OnLoadingShow;
    Action OnLoadingHide;
    Action OnDownloadBuildStart;
    ProgressAction OnDownloadBuildProgress;
    Action OnDownloadBuidEnd;
    AlertAction OnAlert;
    Action OnGetServerPathSuccess;
    Action OnGetServerPathFailed;

    engine::SequenceId checkInProgress = 0;
    bool isRelogin = false;  // set once the first request has been built
    // Unscaled game time of the last successful check; none before one.
    std::optional<double> lastServerPathRefreshTime;
};
