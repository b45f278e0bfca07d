// The home page's hook-up of the version check: nothing sent without a server; with one, the check shows
// the game's own loading page, alert and download window, against the real local version server.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/io/LogCapture.h"
#include "engine/io/SettingsAsset.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/scene/Node.h"
#include "overlays/dialogs/Alert.h"
#include "overlays/dialogs/DialogTemplates.h"
#include "services/AppInfo.h"
#include "services/Localization.h"
#include "services/UpgradeTest.h"
#include "services/VersionBridge.h"
#include "services/VersionSetting.h"
#include "tests/screens/home/HomeTest.h"
#include "tests/services/LocalVersionServer.h"
#include "ui/MyPage.h"

namespace {

using engine::LogLevel;
using engine::Node;
using servicestest::LocalVersionServer;

class VersionCheckHookTest : public hometest::HomeTest, protected servicestest::LocalServers {
protected:
    // The data folder is a member, so it exists before this body runs and its path can be handed
    // to the engine. Downloads then land in it.
    VersionCheckHookTest() {
        Forget();
        DialogTemplates::Register();
        engine::SetDataFolder(dataFolder.Path());
    }
    // This body runs before the members are destroyed, so the engine lets go of the folder while
    // it still exists.
    ~VersionCheckHookTest() override {
        engine::SetDataFolder({});
        Forget();
    }

    Node* Page(std::string_view name) const { return rootPage->GetNode().FindChild(name); }
    // A page that has not been created counts as not shown, so tests can poll for a page before it
    // exists.
    bool Shown(std::string_view name) const {
        const Node* page = Page(name);
        return page && page->ActiveInHierarchy();
    }
    void OpenHome() {
        rootPage->SwitchTo("HomePage");
        Frame();
    }
    // A build whose settings name a server for its launcher, which the bridge finds at `server`.
    void UseServer(const LocalVersionServer& server) {
        // To be called before OpenHome(): the check is hooked up when the home page opens and goes
        // by these settings.
        engine::Settings<VersionSetting>::Get().launcher = LauncherType::local;
        // The address is copied into the function, which therefore keeps no reference to the
        // server.
        VersionBridge::Instance().serverURL = [url = server.URL()] { return url; };
    }
    // Frames go on running while the real server takes its time to answer. The result has to be
    // checked, since the condition may not have come true.
    bool RunUntil(const std::function<bool()>& done) {
        return servicestest::PollUntil(done, [this] { Frame(); });
    }
    // Wait until the alert is shown before calling this, as its node is used unchecked. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void TapOk() {
        Node* ok = Page("Alert")->FindChild("card")->FindChild("ok");
        ASSERT_NE(ok, nullptr);
        Tap(*ok);
    }

    engine::TemporaryFolder dataFolder;

private:
    // Runs before and after each test. Alert's text and callbacks are static, so without this a
    // callback set in one test would outlive it.
    static void Forget() {
        engine::Settings<VersionSetting>::ResetForTests();
        Localization::ResetForTests();
        VersionBridge::ResetForTests();
        AppInfo::ResetForTests();
        StoreListing::UseStoreListing({});
        Alert::info_str.clear();
        Alert::ok_callback = nullptr;
        Alert::cancel_callback = nullptr;
    }
};

TEST_F(VersionCheckHookTest, TheShippedSettingsNameNoServerSoNothingIsSent) {
    OpenHome();
    Run(0.5);
    EXPECT_EQ(scene.Find("VersionBridge"), nullptr) << "no check was even set up";
    EXPECT_FALSE(Shown("LoadingPage"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Debug, "no version server for its launcher production; no version check"));
    // The message expected above is a debug line, so those are skipped. Searching for "ersion"
    // finds both "Version" and "version" at every other level.
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Debug) continue;
        EXPECT_EQ(line.text.find("ersion"), std::string::npos) << "not a debug line: " << line.text;
    }
    EXPECT_EQ(StoreListing::Current().version(), "0.0") << "the store page reader serves the upgrade prompt";
}

TEST_F(VersionCheckHookTest, TheCheckShowsTheLoadingPageAndTheGamesAlertWhoseOkChecksAgain) {
    // The error status leads to the alert, and the 0.3 second delay keeps the loading page up long
    // enough to be seen and to have its spinner compared over a frame.
    const LocalVersionServer& server = Serve({"--status", "500", "--delay", "0.3"});
    UseServer(server);
    OpenHome();
    ASSERT_TRUE(Shown("LoadingPage"));
    Node* spinner = Page("LoadingPage")->FindChild("spinner");
    const engine::Quat before = spinner->LocalRotation();
    Frame();
    EXPECT_NE(spinner->LocalRotation(), before) << "the dots turn";

    ASSERT_TRUE(RunUntil([&] { return Shown("Alert"); }));
    EXPECT_FALSE(Shown("LoadingPage"));
    EXPECT_EQ(Alert::info_str, Localization::Text("network-error"));

    // OK closes the alert and sends a second request. It fails like the first, so the alert
    // returns and the server has seen exactly two requests, the second marked as a relogin.
    TapOk();
    ASSERT_TRUE(RunUntil([&] { return Shown("LoadingPage"); })) << "the retry shows its own loading page";
    EXPECT_FALSE(Shown("Alert"));
    ASSERT_TRUE(RunUntil([&] { return Shown("Alert"); }));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_NE(server.Requests()[1].find("&relogin=True&"), std::string::npos);
}

TEST_F(VersionCheckHookTest, TheUpgradeDownloadShowsTheDownloadWindowUntilItEnds) {
    // The version check's own address, held a moment, stands in for a build that takes a while.
    const LocalVersionServer& build = Serve({"--delay", "0.5"});
    // Two servers take part. This one answers the check with status 600, version 0.2 and a build
    // address that points at the first server, so the download is what gets held for half a
    // second.
    UseServer(
        Serve({"--status", "600", "--reply",
               File("upgrade.json", R"({"version": "0.2", "build": ")" + build.URL() + R"(?build#apk"})")}));
    OpenHome();
    ASSERT_TRUE(RunUntil([&] { return Shown("Alert"); }));
    TapOk();
    ASSERT_TRUE(RunUntil([&] { return Shown("DownloadWin"); }));
    EXPECT_FALSE(Shown("Alert"));
    // 0.2 is well short of the 0.5 second delay, so the window must still be open.
    Run(0.2);
    EXPECT_TRUE(Shown("DownloadWin")) << "still downloading";
    // The file is looked for only once the window has closed, because that marks the end of the
    // download.
    ASSERT_TRUE(RunUntil([&] { return !Shown("DownloadWin"); }));
    EXPECT_TRUE(std::filesystem::exists(dataFolder / "com.korvalen.tallyfern.apk"));
}

}  // namespace
