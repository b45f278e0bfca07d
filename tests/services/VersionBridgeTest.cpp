// The version check against the real local version server over loopback: the request, every kind of
// answer, the retry, the upgrade offer and its download.
#include "services/VersionBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/io/SettingsAsset.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/SystemServices.h"
#include "services/BuildSettings.h"
#include "services/Localization.h"
#include "services/LumenhallConfig.h"
#include "services/MobileNative.h"
#include "services/VersionSetting.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/engine/platform/RecordingSystemServices.h"
#include "tests/services/LocalVersionServer.h"
#include "tests/services/MobileNativeContract.h"

namespace {

using namespace std::chrono_literals;
using engine::LogLevel;
using platformtest::JavaCall;
using platformtest::RecordingAndroidInterop;
using servicestest::LocalVersionServer;

namespace fs = std::filesystem;

// Events are noticed only on a frame, so the timing checks below allow one of these as slack.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kPackage = "com.korvalen.tallyfern.apk";  // the shipped BundleIdentifier's

// Reads the text in the language in force at the call, so the tests compare with the game's own
// texts rather than with copies of them.
std::string Text(const char* key) {
    return Localization::Text(key);
}

// The shipped "upgrade-popup" text with the version in place of its {0}.
std::string UpgradeText(const std::string& version) {
    std::string text = Text("upgrade-popup");
    // The text must contain {0}: without it find gives npos, and replace throws.
    text.replace(text.find("{0}"), 3, version);
    return text;
}

// An alert as the hook received it. An empty action means that the bridge gave none for that
// button; calling one that is set stands for pressing it.
struct ShownAlert {
    std::string message;
    VersionBridge::Action ok;
    VersionBridge::Action cancel;
};

// A fresh bridge with every hook recording, on a desktop whose language is simplified Chinese, eight hours
// east of UTC, with a data folder of the test's own.
class VersionBridgeTest : public servicestest::ServerTest {
protected:
    VersionBridgeTest() {
        // Clears first, so that the settings and hooks below go to fresh objects.
        Forget();
        desktop.language = "ChineseSimplified";
        platformtest::RecordingSystemServices::Install(desktop);
        // With false the Java calls are recorded while the game still counts as a desktop one.
        // Tests that need the phone install again without it.
        RecordingAndroidInterop::Install(javaCalls, false);
        engine::SetDataFolder(dataFolder.Path());
        // These values come back in the request as id, channel, version and runtime.
        VersionSetting& settings = engine::Settings<VersionSetting>::Get();
        settings.lumenhallID = "0a1b2c3d";
        settings.channel = "test";
        settings.bundleVersion = "0.1";
        settings.launcher = LauncherType::local;

        // A fixed zone keeps the tz value at 8 whatever machine runs the tests.
        bridge().zoneOffset = [] { return std::chrono::seconds(8h); };
        // The indicator is hidden once a reply is in, and Check below waits for exactly that count
        // to rise.
        bridge().SetLoadingAction([this] { ++shown; }, [this] { ++hidden; });
        bridge().SetAlertAction(
            [this](const std::string& message, VersionBridge::Action ok, VersionBridge::Action cancel) {
                alerts.push_back({message, ok, cancel});
            });
        // The hooks note the scene time of each event, so that the tests can compare it with
        // frames and intervals.
        bridge().SetDownloadBuildAction([this] { downloadStart = Now(); },
                                        [this](float progress) {
                                            reports.push_back({Now(), progress});
                                        },
                                        [this] { downloadEnd = Now(); });
    }
    ~VersionBridgeTest() override {
        engine::platform::AndroidInterop::Install(nullptr);
        engine::platform::SystemServices::Install(nullptr);
        engine::SetDataFolder({});
        Forget();
    }

    static VersionBridge& bridge() { return VersionBridge::Instance(); }
    // Scene time moves only with frames, so two events in the same frame have exactly equal times.
    double Now() const { return scene.GetClock().Time(); }

    void UseServer(const LocalVersionServer& server) {
        // The callback holds its own copy of the address and does not depend on the server object.
        bridge().serverURL = [url = server.URL()] { return url; };
    }
    // One check with counting callbacks, run until its reply has been handled.
    bool Check() {
        // The count adds up over all checks of a test, so the wait is for a rise above the present
        // value. The result is false if no reply was handled before the wait gave up.
        const int before = hidden;
        bridge().GetServerPath([this] { ++successes; }, [this] { ++failures; });
        return RunUntil([&] { return hidden > before; });
    }
    // A server that demands an upgrade to 0.2 from this build address.
    LocalVersionServer& ServeUpgrade(const std::string& build) {
        // Status 600 is what makes the reply an upgrade offer. The address goes into the JSON as
        // it is, so it must not contain a quote or a backslash.
        return Serve({"--status", "600", "--reply",
                      File("upgrade.json", R"({"version": "0.2", "build": ")" + build + R"("})")});
    }
    // Presses OK on the last alert.
    void Confirm() {
        ASSERT_FALSE(alerts.empty());
        // Calling an empty std::function throws, so a missing action is reported here first. As
        // with any ASSERT in a helper, the calling test still goes on.
        ASSERT_TRUE(alerts.back().ok) << "the alert has no OK action";
        alerts.back().ok();
    }
    // The pointers lead into javaCalls and hold only until another call is recorded, since a
    // growing vector may move its elements.
    std::vector<const JavaCall*> CallsOf(const std::string& method) const {
        std::vector<const JavaCall*> found;
        for (const JavaCall& call : javaCalls)
            if (call.method == method) found.push_back(&call);
        return found;
    }
    bool NoBuildLeft() const {
        // Looks for the finished file as well as the one ending in .part, so neither a whole nor a
        // partial build may remain.
        return !fs::exists(dataFolder / kPackage) &&
               !fs::exists(dataFolder / (std::string(kPackage) + ".part"));
    }

    struct Report {
        double time;
        float progress;
    };

    platformtest::FakeDesktop desktop;
    std::vector<JavaCall> javaCalls;
    engine::TemporaryFolder dataFolder;
    int shown = 0, hidden = 0, successes = 0, failures = 0;
    std::vector<ShownAlert> alerts;
    // Empty until the hook has run, which keeps "not yet" apart from time 0, when a scene starts.
    std::optional<double> downloadStart, downloadEnd;
    std::vector<Report> reports;

private:
    // All of this is static and outlives a test, so it is cleared both before and after each one.
    static void Forget() {
        engine::Settings<VersionSetting>::ResetForTests();
        engine::Settings<BuildSettings>::ResetForTests();
        Localization::ResetForTests();
        MobileNative::ResetForTests();
        VersionBridge::ResetForTests();
    }
};

TEST_F(VersionBridgeTest, TheRequestNamesTheBuildAndTheDeviceAndIsARelogInFromTheSecondOn) {
    VersionSetting& settings = engine::Settings<VersionSetting>::Get();
    settings.channel = "渠道 1&x=2";  // every value is encoded: none adds a parameter
    settings.showLog = true;
    // Without flags the server gives an ordinary run reply, so both checks succeed.
    const LocalVersionServer& server = Serve({});
    UseServer(server);

    ASSERT_TRUE(Check());
    RecordingAndroidInterop::Install(javaCalls);  // now on the phone
    ASSERT_TRUE(Check());

    // The two Chinese characters become six UTF-8 bytes, the space %20, the ampersand %26 and the
    // equals sign %3D, so the channel stays one value.
    const std::string query =
        "?id=0a1b2c3d&channel=%E6%B8%A0%E9%81%93%201%26x%3D2&version=0.1&lang=ChineseSimplified&tz=8";
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"/" + query + "&platform=LinuxPlayer&relogin=False&runtime=local",
                                        "/" + query + "&platform=Android&relogin=True&runtime=local"}));
    // Keeps the server's address alone, without the query.
    EXPECT_EQ(bridge().versionServer, server.URL());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "VersionBridge :: " + server.URL() + query));
    EXPECT_EQ(successes, 2);
}

TEST_F(VersionBridgeTest, TheZoneOffsetGoesAsItsWholeHoursOnly) {
    struct Case {
        std::chrono::seconds offset;
        const char* tz;
    };
    // The fraction is cut off towards zero, not rounded down: -3:30 gives -3 rather than -4, and
    // -0:30 gives 0 without a sign.
    const Case cases[] = {{-(3h + 30min), "-3"}, {5h + 30min, "5"},  {-30min, "0"}, {0s, "0"},
                          {-12h, "-12"},         {13h + 45min, "13"}};
    const LocalVersionServer& server = Serve({});
    UseServer(server);
    for (const Case& c : cases) {
        bridge().zoneOffset = [offset = c.offset] { return offset; };
        ASSERT_TRUE(Check());
    }
    const std::vector<std::string> requests = server.Requests();
    // The requests are matched to the cases by position, so the counts have to agree before the
    // loop indexes both.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i)
        EXPECT_NE(requests[i].find(std::string("&tz=") + cases[i].tz + "&"), std::string::npos)
            << requests[i];
}

TEST_F(VersionBridgeTest, ARunReplyIsStoredAsTheConfigurationAndHoldsOffTheNextCheckForAMinute) {
    EXPECT_TRUE(bridge().NeedServerPathRefresh()) << "never checked";
    UseServer(
        Serve({"--config", File("config.json", R"({"version": "0.3", "countrycode": "CN", "multi": "0"})")}));

    ASSERT_TRUE(Check());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(shown, 1);
    // The reply is stored whole, so the configuration also carries the "Command" key that the next
    // line looks for.
    EXPECT_EQ(LumenhallConfig::configJson(), bridge().versionResponse);
    EXPECT_NE(bridge().versionResponse.find(R"("Command")"), std::string::npos);
    EXPECT_EQ(LumenhallConfig::NewestVersion(), "0.3");
    EXPECT_EQ(LumenhallConfig::CountryCode(), "CN");
    // The reply gives "multi" as the text "0", which reads as false.
    EXPECT_FALSE(LumenhallConfig::Multi());

    EXPECT_FALSE(bridge().NeedServerPathRefresh());
    // Two frames short of a minute the reply still counts as fresh; three more frames end one
    // frame past the minute, and a check is due.
    Run(60 - 2 * kFrame);
    EXPECT_FALSE(bridge().NeedServerPathRefresh());
    Run(3 * kFrame);
    EXPECT_TRUE(bridge().NeedServerPathRefresh());
}

TEST_F(VersionBridgeTest, ARefusalOrAnUnreadableReplyShowsItsAlertAndFails) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        std::string message;
        bool warned;  // a reply that cannot be read is logged
    };
    // Command 1 shows the game's own maintenance text even though the server sent a message.
    // Command 2 shows the server's message, or the network error if there is none. In the last
    // case the JSON is well formed, but a number where text belongs makes the whole reply
    // unreadable.
    const std::vector<Case> cases = {
        {"maintenance", {"--command", "1", "--message", "维护中"}, Text("server-maintain"), false},
        {"refusal", {"--command", "2", "--message", "本版本已停用"}, "本版本已停用", false},
        {"refusal without a message", {"--command", "2"}, Text("network-error"), false},
        {"not JSON", {"--reply", File("broken.json", "<html>gateway</html>")}, Text("network-error"), true},
        {"not an object", {"--reply", File("list.json", R"(["0"])")}, Text("network-error"), true},
        {"a configuration key of the wrong type",
         {"--config", File("typed.json", R"({"version": 2})")},
         Text("network-error"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case, so that a warning from an earlier one is not counted.
        engine::LogCapture caseLog;
        alerts.clear();
        failures = 0;
        UseServer(Serve(c.flags));
        ASSERT_TRUE(Check());
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, 1);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message, c.message);
        // With neither action set, the player can only close this alert; the failure has already
        // been passed on.
        EXPECT_FALSE(alerts[0].ok);
        EXPECT_FALSE(alerts[0].cancel);
        EXPECT_EQ(caseLog.Contains(LogLevel::Warning, "cannot be read"), c.warned);
        // A failed check does not start the minute of rest, so the next one may come at once.
        EXPECT_TRUE(bridge().NeedServerPathRefresh());
    }
}

TEST_F(VersionBridgeTest, WithoutAGoodAnswerTheRetryAlertChecksAgainOrFails) {
    for (const char* status : {"500", "none"}) {
        SCOPED_TRACE(status);
        engine::LogCapture caseLog;
        alerts.clear();
        failures = 0;
        // Leaves a good configuration to be kept and Multi at true, so that its return to the
        // channel's default shows.
        LumenhallConfig::ParseJson(R"({"version": "0.5"})");
        ASSERT_TRUE(LumenhallConfig::Multi());
        const LocalVersionServer& server = Serve({"--status", status});
        UseServer(server);

        ASSERT_TRUE(Check());
        EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, "VersionBridge :: GetServerPathProcess error: "));
        EXPECT_EQ(LumenhallConfig::configJson(), R"({"version": "0.5"})") << "the last good one stays";
        EXPECT_FALSE(LumenhallConfig::Multi()) << "the \"test\" channel's default";
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message, Text("network-error"));
        ASSERT_TRUE(alerts[0].cancel);
        EXPECT_EQ(failures, 0) << "the dialog waits for the player";

        Confirm();  // checks again, with the same callbacks
        // Confirm has started the check itself, so the wait is for its alert instead of going
        // through Check().
        ASSERT_TRUE(RunUntil([&] { return alerts.size() == 2; }));
        ASSERT_EQ(server.Requests().size(), 2u);
        // The second request is a relogin even though the first never got a good answer.
        EXPECT_NE(server.Requests()[1].find("&relogin=True&"), std::string::npos);
        // Cancelling is what finally reports the failure, once, after two failed requests.
        alerts[1].cancel();
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(successes, 0);
    }
}

TEST_F(VersionBridgeTest, ACallDuringACheckOnlyReplacesTheCallbacks) {
    // The delay keeps the first check under way when the second call arrives.
    const LocalVersionServer& server = Serve({"--delay", "0.3"});
    UseServer(server);
    int firstSuccesses = 0;
    // Its callback is replaced before the reply comes, so this count must stay at 0.
    bridge().GetServerPath([&] { ++firstSuccesses; }, {});
    Frame();
    ASSERT_TRUE(Check());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(firstSuccesses, 0);
    EXPECT_EQ(successes, 1);
}

TEST_F(VersionBridgeTest, WithoutAServerForTheLauncherNothingIsSent) {
    engine::Settings<VersionSetting>::Get().launcher =
        LauncherType::production;  // no host in the shipped asset
    // The failure comes within the call and before the loading indicator is shown, so no frame has
    // to run.
    bridge().GetServerPath([this] { ++successes; }, [this] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no version server for its launcher production"));
}

TEST_F(VersionBridgeTest, WithoutHooksTheNativeIndicatorAndAlertAreUsed) {
    RecordingAndroidInterop::Install(javaCalls).Enforce(servicestest::MobileNativeContract());
    // Empty hooks replace the recording ones of the fixture and so bring the native calls into
    // use.
    bridge().SetLoadingAction({}, {});
    bridge().SetAlertAction({});
    UseServer(Serve({"--status", "500"}));
    // Both callbacks may be empty; the reply is still handled and the alert still shown.
    bridge().GetServerPath({}, {});
    ASSERT_TRUE(RunUntil([&] { return !CallsOf("alert").empty(); }));
    EXPECT_EQ(CallsOf("showLoading").size(), 1u);
    EXPECT_EQ(CallsOf("hideLoading").size(), 1u);
    const JavaCall& retry = *CallsOf("alert").back();
    EXPECT_EQ(retry.Arg<std::string>(0), "");
    EXPECT_EQ(retry.Arg<std::string>(1), Text("network-error"));
    EXPECT_EQ(retry.Arg<std::string>(2), Text("btn-ok"));
    EXPECT_EQ(retry.Arg<std::string>(3), Text("btn-cancel"));
    EXPECT_EQ(retry.Arg<std::string>(4), "");

    // OK is button 1: it checks again, this time against a server in maintenance.
    UseServer(Serve({"--command", "1"}));
    // The server has to be exchanged before this reply, because the new check asks for the address
    // again.
    RecordingAndroidInterop::Reply(retry, "1");
    ASSERT_TRUE(RunUntil([&] { return CallsOf("alert").size() == 2; }));
    const JavaCall& maintenance = *CallsOf("alert").back();
    EXPECT_EQ(maintenance.Arg<std::string>(1), Text("server-maintain"));
    EXPECT_EQ(maintenance.Arg<std::string>(2), Text("btn-ok"));
    EXPECT_EQ(maintenance.Arg<std::string>(3), "") << "no cancel button";
}

TEST_F(VersionBridgeTest, AnUpgradeToAnApkDownloadsItIntoTheDataFolderAndAsksToInstallIt) {
    RecordingAndroidInterop::Install(javaCalls).Enforce(servicestest::MobileNativeContract());
    const std::string build(300 * 1024, 'k');
    // The build comes from a second server, so its request list shows the download alone.
    const LocalVersionServer& builds = Serve({"--build", File("tallyfern.apk", build)});
    // The #apk mark makes the app download the build itself. It is a fragment and is not sent, so
    // the build server sees only /build/tallyfern.apk.
    UseServer(ServeUpgrade(builds.URL() + "build/tallyfern.apk#apk"));
    EXPECT_FALSE(bridge().Upgrade()) << "no reply yet";

    ASSERT_TRUE(Check());
    EXPECT_EQ(successes + failures, 0) << "an upgrade offer calls neither";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, UpgradeText("0.2"));
    EXPECT_FALSE(alerts[0].cancel);
    EXPECT_TRUE(CallsOf("installApp").empty());

    Confirm();
    // The start hook runs inside the OK action, with no frame in between, so the times are equal.
    EXPECT_EQ(downloadStart, Now());
    ASSERT_TRUE(RunUntil([&] { return downloadEnd.has_value(); }));
    for (const Report& report : reports) {
        EXPECT_GE(report.progress, 0);
        EXPECT_LE(report.progress, 1);
    }
    EXPECT_EQ(builds.Requests(), std::vector<std::string>{"/build/tallyfern.apk"});
    EXPECT_EQ(dataFolder.ReadFile(kPackage), build);
    const std::vector<const JavaCall*> installs = CallsOf("installApp");
    ASSERT_EQ(installs.size(), 1u);
    // The installer gets the full path of the finished file, not just its name.
    EXPECT_EQ(installs[0]->Arg<std::string>(0), (dataFolder / kPackage).string());
}

TEST_F(VersionBridgeTest, TheDownloadReportsItsProgressEveryTenthOfASecondUntilItEnds) {
    // The version check's own address stands in for a build that is slow to come.
    const LocalVersionServer& slow = Serve({"--delay", "1.5"});
    UseServer(ServeUpgrade(slow.URL() + "?build#apk"));
    ASSERT_TRUE(Check());
    Confirm();
    Run(0.5);  // well inside the delay
    ASSERT_TRUE(RunUntil([&] { return downloadEnd.has_value(); }));

    // The half second above is enough for five on its own: even at the longest allowed gap of
    // about 0.117 s, reports come at 0, 0.117, 0.233, 0.35 and 0.467 s.
    ASSERT_GE(reports.size(), 5u);
    EXPECT_EQ(reports.front().time, downloadStart);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        const double gap = reports[i].time - reports[i - 1].time;
        // A report comes on the first frame after the interval is over, so a gap is never shorter
        // than the interval and at most one frame longer. The 1e-6 absorbs rounding.
        EXPECT_GE(gap, VersionBridge::kProgressSeconds - 1e-6) << "report " << i;
        EXPECT_LE(gap, VersionBridge::kProgressSeconds + kFrame + 1e-6) << "report " << i;
    }
    // The end comes after the last report but before another would be due, so the reports do not
    // stop early.
    EXPECT_GT(*downloadEnd, reports.back().time);
    EXPECT_LE(*downloadEnd - reports.back().time, VersionBridge::kProgressSeconds + kFrame + 1e-6);
}

TEST_F(VersionBridgeTest, AnUpgradeOutsideTheAppOpensOnlyAnAddressTheGameOpens) {
    struct Case {
        const char* build;
        bool windowed;
        std::vector<std::string> opened;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {"https://tallyfern.korvalen.com/download", true, {"https://tallyfern.korvalen.com/download"}, ""},
        {"https://tallyfern.korvalen.com/download", false, {}, ""},  // headless: nobody to see it
        {"file:///etc/passwd", true, {}, "is not one the game opens"},
        {"javascript:alert(1)", true, {}, "is not one the game opens"},
        {"http:///etc/passwd", true, {}, "is not one the game opens"},
        // The desktop has no store app; the in-app mark changes nothing.
        {"market://details?id=com.korvalen.tallyfern", true, {}, "is not one the game opens here"},
        {"MARKET://details?id=com.evil#apk", true, {}, "is not one the game opens here"},
        {"", true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + (c.windowed ? "" : " headless"));
        engine::LogCapture caseLog;
        alerts.clear();
        desktop.opened.clear();
        desktop.windowed = c.windowed;
        UseServer(ServeUpgrade(c.build));
        ASSERT_TRUE(Check());
        Confirm();
        // In most cases nothing should happen, so there is no event to wait for; a fixed time
        // gives a wrong opening or download the chance to show.
        Run(0.2);
        EXPECT_EQ(desktop.opened, c.opened);
        // No download starts on the desktop, not even for the address that carries the #apk mark.
        EXPECT_FALSE(downloadStart);
        if (*c.warning)
            EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, c.warning));
        else
            EXPECT_EQ(caseLog.Count(LogLevel::Warning), 0u);
    }
}

TEST_F(VersionBridgeTest, AnUpgradeReplyThatCannotBeReadGivesTheNetworkErrorAlert) {
    // One reply is not JSON, one lacks the build address and one has a number where the version
    // text belongs.
    for (const char* reply :
         {"not json", R"({"version": "0.2"})", R"({"version": 2, "build": "https://x.example/"})"}) {
        SCOPED_TRACE(reply);
        engine::LogCapture caseLog;
        alerts.clear();
        UseServer(Serve({"--status", "600", "--reply", File("upgrade.json", reply)}));
        ASSERT_TRUE(Check());
        EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, std::string("Upgrade JsonConvert Error:") + reply));
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message, Text("network-error"));
        EXPECT_FALSE(alerts[0].ok);
        EXPECT_FALSE(alerts[0].cancel);
        // Unlike an unreadable run reply, which counts as a failure, an unreadable upgrade reply
        // calls neither callback.
        EXPECT_EQ(successes + failures, 0);
    }
}

TEST_F(VersionBridgeTest, ADownloadCutOffHalfWayLeavesNoFileAndInstallsNothing) {
    RecordingAndroidInterop::Install(javaCalls).Enforce(servicestest::MobileNativeContract());
    const LocalVersionServer& builds =
        Serve({"--build", File("tallyfern.apk", std::string(256 * 1024, 'k'))});
    // The cut=1 parameter makes the server break off the transfer part of the way through.
    UseServer(ServeUpgrade(builds.URL() + "build/tallyfern.apk?cut=1#apk"));
    ASSERT_TRUE(Check());
    Confirm();
    // The end hook runs after a failed download too, so whatever shows the progress can be taken
    // down either way.
    ASSERT_TRUE(RunUntil([&] { return downloadEnd.has_value(); }));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "VersionBridge :: DownloadBuild: "));
    EXPECT_TRUE(NoBuildLeft());
    EXPECT_TRUE(CallsOf("installApp").empty());
}

}  // namespace
