// The native bridge where there is no Java layer: the desktop's boxes, browser, clipboard and build
// identity, answered through the same messages as on the phone.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "services/BuildSettings.h"
#include "services/LocalNotification.h"
#include "services/MobileNative.h"
#include "services/MobileNativeBehaviour.h"
#include "tests/services/MobileNativeFixture.h"

namespace {

using engine::LogLevel;
using Labels = std::vector<std::string>;

// The tests here never call OnAndroid, so the fixture's Java layer stays absent. An empty `calls`
// therefore shows that the desktop path answered by itself.
class MobileNativeDesktopTest : public servicestest::MobileNativeFixture {
protected:
    // An upgrade-style alert whose callbacks write down which button ran.
    void AlertWithThreeButtonsOfWhichTheSecondIsMissing() {
        // The empty second label drops that button. Its callback is still passed, so a "2" in
        // `ran` would show that labels and callbacks had slipped out of step.
        MobileNative::Alert(
            "新版本", "现在更新？", "更新", [this] { ran += "1"; }, "", [this] { ran += "2"; }, "以后",
            [this] { ran += "3"; });
    }

    // Callbacks append their digit, so a button that answered twice would show as "33". Clear it
    // before the next alert.
    std::string ran;
};

TEST_F(MobileNativeDesktopTest, TheIdentityIsTheBuildsOwn) {
    const BuildSettings& build = BuildSettings::Get();
    // Stops the test early, because an empty identifier on both sides would make the next
    // comparison pass without proving anything.
    ASSERT_FALSE(build.BundleIdentifier.empty());
    EXPECT_EQ(MobileNative::appBundleID(), build.BundleIdentifier);
    EXPECT_EQ(MobileNative::appVersion(), TALLYFERN_VERSION);
    EXPECT_EQ(MobileNative::appBuild(), std::to_string(build.BundleVersionCode));
    EXPECT_EQ(MobileNative::appName(), "字林奇旅");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MobileNativeDesktopTest, AnAlertIsABoxOfItsButtonsNextFrameAndThePressedOneAnswersThroughTheBridge) {
    struct Case {
        std::optional<std::size_t> press;
        const char* runs;
    };
    // The box cannot be shown: answered as if cancelled, with the last button.
    const Case cases[] = {{0, "1"}, {1, "3"}, {std::nullopt, "3"}};
    // `press` counts the buttons shown, not the ones passed in: with the second missing, index 1
    // is "以后" and must run callback 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        desktop.boxes.clear();
        desktop.press = c.press;
        ran.clear();
        AlertWithThreeButtonsOfWhichTheSecondIsMissing();
        EXPECT_TRUE(desktop.boxes.empty())
            << "the box waits for the next frame, as a phone's dialog comes later";
        // Two frames separate the call from its answer: the first shows the box, the second
        // delivers the pressed button's message. The checks between them pin both delays.
        Frame();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].title, "新版本");
        EXPECT_EQ(desktop.boxes[0].message, "现在更新？");
        EXPECT_EQ(desktop.boxes[0].buttons, (Labels{"更新", "以后"}));
        // Escape maps to the last button left, index 1 of the two shown, which is also the one
        // that answers when no box can be shown.
        EXPECT_EQ(desktop.boxes[0].escapeButton, 1u);
        EXPECT_EQ(ran, "") << "the answer arrives as a message, a frame later";
        Frame();
        EXPECT_EQ(ran, c.runs);
    }
    EXPECT_TRUE(calls.empty());
}

// Without a window nobody can press a button, yet game code waiting on the callback must still go
// on, so the last button's callback runs and the log says which label was chosen.
TEST_F(MobileNativeDesktopTest, AHeadlessRunShowsNoBoxButLogsTheAlertAndAnswersWithItsLastButton) {
    desktop.windowed = false;
    AlertWithThreeButtonsOfWhichTheSecondIsMissing();
    Run(0.1);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ran, "3");
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Alert(\"新版本\", \"现在更新？\") in a headless run: answered \"以后\""));

    ran.clear();
    // With a single button the first is also the last, so the confirming callback runs in a
    // headless run too.
    MobileNative::Alert("提示", "已复制", "好", [this] { ran = "ok"; });
    Run(0.1);
    EXPECT_EQ(ran, "ok");
}

TEST_F(MobileNativeDesktopTest, AnAlertWithoutButtonsIsLoggedAndShowsNothing) {
    // An empty label counts as no button even when it is the only one, and the empty callback must
    // not be run.
    MobileNative::Alert("提示", "空", "", {});
    Run(0.1);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Alert(\"提示\", \"空\") has no buttons; nothing is shown"));
}

TEST_F(MobileNativeDesktopTest, OnlyWebAddressesOpenAndEveryOtherIsReportedAsAFailure) {
    std::vector<std::string> failures;
    // The callback holds `failures` by reference, so it may only fire while this test's body is
    // running.
    MobileNativeBehaviour::Instance()->onUpdateFail = [&](const std::string& error) {
        failures.push_back(error);
    };
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://tallyfern.korvalen.com/download", true},
        {"http://tallyfern.korvalen.com/", true},
        {"HTTPS://TALLYFERN.KORVALEN.COM/", true},
        {"market://details?id=com.korvalen.tallyfern", false},  // no app store on the desktop
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://korvalen.com/tallyfern.apk", false},
        {"https:///etc/passwd", false},
        {"tallyfern.korvalen.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        desktop.opened.clear();
        failures.clear();
        MobileNative::ShowApp(c.url);
        Frame();
        EXPECT_EQ(desktop.opened, c.opens ? Labels{c.url} : Labels{});
        EXPECT_EQ(failures.size(), c.opens ? 0u : 1u);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(MobileNativeDesktopTest, AnAddressThatFailsToOpenIsReportedAndAHeadlessRunOpensNone) {
    std::vector<std::string> failures;
    MobileNativeBehaviour::Instance()->onUpdateFail = [&](const std::string& error) {
        failures.push_back(error);
    };
    // The desktop's own error text is passed on unchanged to onUpdateFail.
    desktop.openError = "no browser is set up";
    MobileNative::ShowApp("https://tallyfern.korvalen.com/");
    Frame();
    EXPECT_EQ(failures, Labels{"no browser is set up"});

    desktop.windowed = false;
    desktop.opened.clear();
    MobileNative::ShowApp("https://tallyfern.korvalen.com/");
    Frame();
    EXPECT_TRUE(desktop.opened.empty());
    // Still the one failure from the first half: a headless run only logs the address and does not
    // count as a failed update.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "ShowApp(\"https://tallyfern.korvalen.com/\") in a headless run"));
}

TEST_F(MobileNativeDesktopTest, TheClipboardIsTheSystems) {
    MobileNative::SetClipboard("一鸣惊人");
    EXPECT_EQ(desktop.clipboard, "一鸣惊人");
    MobileNative::SetClipboard(MobileNative::Url{"https://tallyfern.korvalen.com/"});
    EXPECT_EQ(desktop.clipboard, "https://tallyfern.korvalen.com/");
    // Changes the clipboard behind the bridge's back, so the next read proves that the text comes
    // from the system and not from a copy kept by SetClipboard.
    desktop.clipboard = "画龙点睛";
    EXPECT_EQ(MobileNative::GetClipboard(), "画龙点睛");
}

TEST_F(MobileNativeDesktopTest, WhatOnlyThePhoneHasDoesNothingAndSavingAPhotoAnswersWithAnError) {
    // The debug lines checked below are written only while this switch is on; the fixture turns it
    // off again.
    MobileNative::debugLog = true;
    std::vector<std::string> saved;
    // The one call here whose caller waits for a result, so it must answer once even though there
    // is nowhere to save; the answer is the error text.
    MobileNative::SavePhoto({1, 2, 3}, [&](const std::string& result) { saved.push_back(result); });
    EXPECT_EQ(MobileNative::GetPersistentData("device"), std::nullopt);
    MobileNative::SetPersistentData("device", "a1b2");
    // Setting the value beforehand changes nothing: it is not kept in memory either, so the read
    // still finds none.
    EXPECT_EQ(MobileNative::GetPersistentData("device"), std::nullopt);
    EXPECT_FALSE(MobileNative::IsLogcatAlive());
    EXPECT_EQ(MobileNative::GetMetaData("UMENG_CHANNEL"), "");
    MobileNative::StartLogcat();
    MobileNative::StopLogcat();
    MobileNative::SendLogcat();
    MobileNative::ShowLoading();
    MobileNative::HideLoading();
    MobileNative::InstallApp("/tmp/tallyfern.apk");
    MobileNative::ShareMessage("来玩");
    MobileNative::ShareImage({1, 1, {0, 0, 0}}, "看");
    MobileNative::ShareAnimatedGIF({'G', 'I', 'F'}, "动");
    MobileNative::ShareScreenshot("我的成绩");
    const LocalNotification notification = MobileNative::ScheduleLocalNotification(1, "今日挑战", {});
    // The handle returned on the desktop must accept Cancel although nothing was scheduled.
    notification.Cancel();
    MobileNative::ClearLocalNotifications();
    Run(0.1);

    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(desktop.boxes.empty());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("no photo album"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "MobileNative::ShowLoading: the desktop has no counterpart"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Debug,
        "MobileNative::ScheduleLocalNotification(1): local notifications exist only on Android"));
    // The bridge's node and its notification component exist on the desktop as well, so code that
    // looks them up finds the same scene as on the phone.
    engine::Node* bridge = scene.Find("MobileNative");
    ASSERT_NE(bridge, nullptr);
    EXPECT_NE(bridge->GetComponent<LocalNotificationServices>(), nullptr);
}

// Relies on the fixture's constructor having set debugLog to false; the calls are otherwise the
// same kind as in the test before.
TEST_F(MobileNativeDesktopTest, WithTheDebugSwitchOffTheDesktopWritesNoDebugLines) {
    MobileNative::ShowLoading();
    MobileNative::ClearLocalNotifications();
    EXPECT_EQ(log.Count(LogLevel::Debug), 0u);
}

}  // namespace
