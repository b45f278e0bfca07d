// The native bridge over the phone's Java layer: the calls it makes, what it keeps of the answers, and
// the messages Java answers with.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/render/RenderDevice.h"
#include "services/LocalNotification.h"
#include "services/MobileNative.h"
#include "services/MobileNativeBehaviour.h"
#include "tests/services/MobileNativeFixture.h"
#include "tests/services/PngPicture.h"

namespace {

using engine::LogLevel;
using engine::platform::JavaArgs;
using engine::platform::JavaValue;
using platformtest::JavaCall;
using platformtest::RecordingAndroidInterop;

// Wraps the text as a std::string, so that expected arguments compare as strings with the recorded
// ones.
JavaValue S(const char* text) {
    return std::string(text);
}

class MobileNativeAndroidTest : public servicestest::MobileNativeFixture {
protected:
    MobileNativeAndroidTest() : java(OnAndroid()) {}

    // The one call made since the last check.
    JavaCall TakeOnlyCall() {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // With nothing recorded the caller gets an empty JavaCall.
        EXPECT_EQ(calls.size(), 1u);
        // Copied before the list is cleared, so the call can still be answered later, and more
        // than once.
        JavaCall call = calls.empty() ? JavaCall{} : calls.back();
        calls.clear();
        return call;
    }

    // Decides through SetAnswer what a Java method returns to the native side.
    RecordingAndroidInterop& java;
};

TEST_F(MobileNativeAndroidTest, EveryOperationCallsItsJavaMethodWithItsArgumentsInOrder) {
    using namespace std::chrono_literals;
    // Two pixels in one row, red then blue, with three bytes each.
    const engine::RgbImage picture{2, 1, {255, 0, 0, 0, 0, 255}};
    // Just the six signature bytes of a GIF: the data is handed to Java as it is, so no real
    // picture is needed.
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
    const DateTimeExtension::LocalTime fires{std::chrono::local_days{std::chrono::year{2025} / 3 / 1} + 9h};
    // Taken from the project's own conversion, so the row checks that the time is passed on in
    // this form and not that the conversion is right.
    const JavaValue fireMillis = DateTimeExtension::getTimeInMillis(fires);
    // The name of the bridge node made on demand. Java sends its answers to the node of this name,
    // calling the method named in the argument after it.
    const JavaValue receiver = S("MobileNative");
    struct Row {
        const char* operation;
        std::function<void()> call;
        const char* method;
        JavaArgs args;
    };
    // Java's argument order is not always the native one: SetPersistentData takes the key first
    // but sends the value first. An absent third button goes out as an empty label, and the last
    // argument of shareImage is true for an animated GIF and false for a still picture.
    const Row rows[] = {
        {"GetMetaData",
         [] { MobileNative::GetMetaData("UMENG_CHANNEL"); },
         "getMetaData",
         {S("UMENG_CHANNEL")}},
        {"Alert",
         [] { MobileNative::Alert("标题", "内容", "好", {}, "不", {}); },
         "alert",
         {S("标题"), S("内容"), S("好"), S("不"), S(""), receiver, S("OnClickAlert")}},
        {"ShareMessage",
         [] { MobileNative::ShareMessage("来玩字林奇旅"); },
         "shareText",
         {S(""), S("来玩字林奇旅")}},
        {"ShareImage",
         [&] { MobileNative::ShareImage(picture, "看"); },
         "shareImage",
         {picture.EncodePng(), S(""), S("看"), false}},
        {"ShareAnimatedGIF",
         [&] { MobileNative::ShareAnimatedGIF(gif, "动"); },
         "shareImage",
         {gif, S(""), S("动"), true}},
        {"ShowApp",
         [] { MobileNative::ShowApp("market://details?id=com.korvalen.tallyfern"); },
         "showApp",
         {S("market://details?id=com.korvalen.tallyfern"), receiver, S("OnUpdateFail")}},
        {"InstallApp",
         [] { MobileNative::InstallApp("/sdcard/Download/tallyfern.apk"); },
         "installApp",
         {S("/sdcard/Download/tallyfern.apk")}},
        {"ShowLoading", [] { MobileNative::ShowLoading(); }, "showLoading", {}},
        {"HideLoading", [] { MobileNative::HideLoading(); }, "hideLoading", {}},
        {"SavePhoto",
         [&] { MobileNative::SavePhoto(gif, {}); },
         "savePhoto",
         {gif, receiver, S("OnSavePhoto")}},
        {"GetClipboard", [] { MobileNative::GetClipboard(); }, "getClipboardText", {}},
        {"SetClipboard(text)",
         [] { MobileNative::SetClipboard("一鸣惊人"); },
         "setClipboardText",
         {S("一鸣惊人")}},
        {"SetClipboard(url)",
         [] { MobileNative::SetClipboard(MobileNative::Url{"https://example.com/g"}); },
         "setClipboardURL",
         {S("https://example.com/g")}},
        {"GetPersistentData",
         [] { MobileNative::GetPersistentData("device"); },
         "getExternalStorageFileContent",
         {S("device")}},
        {"SetPersistentData",
         [] { MobileNative::SetPersistentData("device", "a1b2"); },
         "setExternalStorageFileContent",
         {S("a1b2"), S("device")}},
        {"StartLogcat", [] { MobileNative::StartLogcat(); }, "startLogcat", {}},
        {"StopLogcat", [] { MobileNative::StopLogcat(); }, "stopLogcat", {}},
        {"SendLogcat", [] { MobileNative::SendLogcat(); }, "sendLogcat", {}},
        {"IsLogcatAlive", [] { MobileNative::IsLogcatAlive(); }, "isLogcatAlive", {}},
        {"ScheduleLocalNotification",
         [&] { MobileNative::ScheduleLocalNotification(7, "今日挑战", fires); },
         "scheduleLocalNotification",
         {7, S("今日挑战"), fireMillis}},
        {"LocalNotification::Cancel",
         [&] { LocalNotification(8, "", fires).Cancel(); },
         "cancelLocalNotification",
         {8}},
        {"CancelLocalNotification",
         [] { MobileNative::CancelLocalNotification(9); },
         "cancelLocalNotification",
         {9}},
        {"ClearLocalNotifications",
         [] { MobileNative::ClearLocalNotifications(); },
         "clearLocalNotifications",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        row.call();
        // Fails if the operation made no call or more than one, and clears the record for the next
        // row.
        const JavaCall call = TakeOnlyCall();
        EXPECT_EQ(call.className, kBridge);
        EXPECT_EQ(call.method, row.method);
        EXPECT_EQ(call.args, row.args);
    }
}

TEST_F(MobileNativeAndroidTest, ResultsAreJavasAnswersAndAnAnswerOfTheWrongTypeCountsAsNone) {
    java.SetAnswer(kBridge, "getMetaData", S("xiaomi"));
    java.SetAnswer(kBridge, "getClipboardText", S("画龙点睛"));
    java.SetAnswer(kBridge, "getExternalStorageFileContent", S("a1b2"));
    java.SetAnswer(kBridge, "isLogcatAlive", true);
    EXPECT_EQ(MobileNative::GetMetaData("UMENG_CHANNEL"), "xiaomi");
    EXPECT_EQ(MobileNative::GetClipboard(), "画龙点睛");
    EXPECT_EQ(MobileNative::GetPersistentData("device"), "a1b2");
    EXPECT_TRUE(MobileNative::IsLogcatAlive());

    // The same four questions now get a number, two empty answers and a string in place of a
    // boolean. That the results change at all also shows that these operations keep no earlier
    // answer.
    java.SetAnswer(kBridge, "getMetaData", 3);
    java.SetAnswer(kBridge, "getClipboardText", {});
    java.SetAnswer(kBridge, "getExternalStorageFileContent", {});
    java.SetAnswer(kBridge, "isLogcatAlive", S("true"));
    EXPECT_EQ(MobileNative::GetMetaData("UMENG_CHANNEL"), "");
    EXPECT_EQ(MobileNative::GetClipboard(), "");
    // Missing content is nullopt here, whereas the clipboard and the metadata fall back to an
    // empty string.
    EXPECT_EQ(MobileNative::GetPersistentData("device"), std::nullopt);
    EXPECT_FALSE(MobileNative::IsLogcatAlive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MobileNative::getMetaData gave no String"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MobileNative::isLogcatAlive gave no boolean"));
}

TEST_F(MobileNativeAndroidTest, TheIdentityIsAskedForOnceEachAndKept) {
    java.SetAnswer(kBridge, "getAppID", S("com.korvalen.tallyfern"));
    java.SetAnswer(kBridge, "getAppVersion", S("1.4.2"));
    // Java gives the build as an integer, and appBuild returns it as text.
    java.SetAnswer(kBridge, "getAppBuild", 37);
    java.SetAnswer(kBridge, "getAppName", S("字林奇旅"));
    // Repeating the reads in one test lets the count below show that the second and third rounds
    // were served from the kept values.
    for (int use = 0; use < 3; ++use) {
        EXPECT_EQ(MobileNative::appBundleID(), "com.korvalen.tallyfern");
        EXPECT_EQ(MobileNative::appVersion(), "1.4.2");
        EXPECT_EQ(MobileNative::appBuild(), "37");
        EXPECT_EQ(MobileNative::appName(), "字林奇旅");
    }
    for (const char* method : {"getAppID", "getAppVersion", "getAppBuild", "getAppName"})
        EXPECT_EQ(CallsOf(method).size(), 1u) << method;
}

// A value is kept once it is not empty. An empty version is shown as "0.0" but not kept, so each
// read asks again; a build of 0 becomes the text "0", which is not empty, and stays.
TEST_F(MobileNativeAndroidTest, AnEmptyVersionReadsZeroAndIsAskedForAgainWhileBuildZeroIsKept) {
    java.SetAnswer(kBridge, "getAppVersion", S(""));
    java.SetAnswer(kBridge, "getAppBuild", 0);
    EXPECT_EQ(MobileNative::appVersion(), "0.0");
    EXPECT_EQ(MobileNative::appVersion(), "0.0");
    EXPECT_EQ(MobileNative::appBuild(), "0");
    EXPECT_EQ(MobileNative::appBuild(), "0");
    EXPECT_EQ(CallsOf("getAppVersion").size(), 2u);
    EXPECT_EQ(CallsOf("getAppBuild").size(), 1u);

    // The third request brings a real version, which is then kept, so the fourth read adds no call
    // and the count ends at 3.
    java.SetAnswer(kBridge, "getAppVersion", S("1.0"));
    EXPECT_EQ(MobileNative::appVersion(), "1.0");
    EXPECT_EQ(MobileNative::appVersion(), "1.0");
    EXPECT_EQ(CallsOf("getAppVersion").size(), 3u);

    // No answer of the right type is no answer: logged, and asked for again.
    EXPECT_EQ(MobileNative::appBundleID(), "");
    EXPECT_EQ(MobileNative::appBundleID(), "");
    EXPECT_EQ(CallsOf("getAppID").size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MobileNative::getAppID gave no String"));
}

TEST_F(MobileNativeAndroidTest, ThePressedButtonRunsItsCallbackAndAnyOtherAnswerRunsNone) {
    std::string ran;
    MobileNative::Alert(
        "标题", "内容", "一", [&] { ran += "1"; }, "二", [&] { ran += "2"; }, "三", [&] { ran += "3"; });
    const JavaCall alert = TakeOnlyCall();
    struct Case {
        const char* answer;
        const char* runs;
    };
    // The answer has to match a button number as text, so "01" and " 1" run nothing even though
    // they would convert to 1.
    const Case cases[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"1", "1"},  // the callbacks stay
                          {"4", ""},  {"0", ""},  {"", ""},   {"01", ""}, {" 1", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ran.clear();
        // The one recorded alert is answered nine times, which shows that running a callback does
        // not use it up.
        RecordingAndroidInterop::Reply(alert, c.answer);
        EXPECT_EQ(ran, "") << "answers arrive on the main thread, in a frame";
        Frame();
        EXPECT_EQ(ran, c.runs);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "OnClickAlert got \"4\", not a button number"));

    // A button without a callback runs nothing.
    MobileNative::Alert("标题", "内容", "好", [&] { ran = "ok"; });
    ran.clear();
    // This alert has a single button, so the answer "2" names a valid button that has nothing to
    // run.
    RecordingAndroidInterop::Reply(TakeOnlyCall(), "2");
    Frame();
    EXPECT_EQ(ran, "");
}

// The bridge holds one set of alert callbacks, not one set per alert. An answer therefore runs
// whatever the latest alert installed.
TEST_F(MobileNativeAndroidTest, ASecondAlertReplacesTheFirstsCallbacksEvenFromInsideOne) {
    std::string ran;
    MobileNative::Alert("一", "", "好", [&] { ran += "first "; });
    const JavaCall first = TakeOnlyCall();
    MobileNative::Alert("二", "", "好", [&] { ran += "second "; });
    // Answers the earlier call, yet the second alert's callback runs, because the answer carries a
    // button number and nothing that tells which alert it belongs to.
    RecordingAndroidInterop::Reply(first, "1");
    Frame();
    EXPECT_EQ(ran, "second ");

    // A callback that raises the next alert replaces itself while it runs.
    MobileNative::Alert("重试", "", "重试", [&] {
        ran += "retry ";
        // This replaces the callback that is running at this moment, so the bridge has to keep the
        // running one alive until it returns.
        MobileNative::Alert("再次", "", "好", [&] { ran += "again"; });
    });
    calls.clear();
    // The first call serves again as the way to reach the bridge. This answer runs the retry
    // callback, and the next one runs the callback it installed.
    RecordingAndroidInterop::Reply(first, "1");
    Frame();
    RecordingAndroidInterop::Reply(first, "1");
    Frame();
    EXPECT_EQ(ran, "second retry again");
}

TEST_F(MobileNativeAndroidTest, StoreFailuresAndPhotoResultsReachTheirActions) {
    std::vector<std::string> failures, saved;
    // ShowApp takes no callback, so its failures go to this slot on the bridge. SavePhoto is given
    // its action with the call.
    MobileNativeBehaviour::Instance()->onUpdateFail = [&](const std::string& error) {
        failures.push_back(error);
    };
    MobileNative::ShowApp("https://example.com/app");
    const JavaCall showApp = TakeOnlyCall();
    MobileNative::SavePhoto({1, 2, 3}, [&](const std::string& result) { saved.push_back(result); });
    const JavaCall savePhoto = TakeOnlyCall();

    RecordingAndroidInterop::Reply(showApp, "no market app");
    // An empty result is passed on like any other text; it is left to the action to tell the two
    // apart.
    RecordingAndroidInterop::Reply(savePhoto, "");
    RecordingAndroidInterop::Reply(savePhoto, "permission denied");
    // One frame delivers the three waiting answers, and the two photo results keep their order.
    Frame();
    EXPECT_EQ(failures, std::vector<std::string>{"no market app"});
    EXPECT_EQ(saved, (std::vector<std::string>{"", "permission denied"}));

    // With the slots empty, the answers run nothing.
    MobileNativeBehaviour::Instance()->onUpdateFail = nullptr;
    // A null action empties the slot filled by the earlier SavePhoto, so a late answer to that
    // first call runs nothing.
    MobileNative::SavePhoto({1}, nullptr);
    RecordingAndroidInterop::Reply(showApp, "no market app");
    RecordingAndroidInterop::Reply(savePhoto, "");
    Frame();
    // The counts stand where the first half left them: one failure and two photo results.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(MobileNativeAndroidTest, AnAddressTheGameDoesNotOpenNeverReachesJavaAndIsReportedAsAFailure) {
    std::vector<std::string> failures;
    MobileNativeBehaviour::Instance()->onUpdateFail = [&](const std::string& error) {
        failures.push_back(error);
    };
    // The addresses cover a script, a local file, an intent and an empty string. The https address
    // of the previous test and the market address of the operation table do go through.
    for (const char* url :
         {"javascript:alert(1)", "file:///data/data/com.korvalen.tallyfern/prefs", "intent://x", ""}) {
        SCOPED_TRACE(url);
        failures.clear();
        MobileNative::ShowApp(url);
        EXPECT_TRUE(calls.empty());
        // The refusal is looked for after a frame, as a failure reported by Java would be.
        Frame();
        // ASSERT, because the next check reads the first element.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(std::string("\"") + url + "\" is not an address the game opens"),
                  std::string::npos);
    }
}

TEST_F(MobileNativeAndroidTest, WithoutABridgeInTheSceneOneIsMadeOnceAndNamedAsTheJavaClass) {
    MobileNative::Alert("一", "", "好", {});
    MobileNative::SavePhoto({1}, {});
    // The receiver is the last argument but one in both calls, at index 5 of the seven for alert
    // and index 1 of the three for savePhoto, so counting from the end suits both.
    for (const JavaCall& call : calls) EXPECT_EQ(call.args[call.args.size() - 2], S("MobileNative"));
    // Counts the top-level nodes of that name, as each match adds 1. A second bridge made by the
    // second call would give 2.
    std::size_t bridges = 0;
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i)
        bridges += scene.TopLevelAt(i)->Name() == "MobileNative";
    EXPECT_EQ(bridges, 1u);
}

TEST_F(MobileNativeAndroidTest, ABridgePlacedInTheSceneAnswersUnderItsOwnNameEvenWhenInactive) {
    // Placed below another node and under a different name, so it can be found neither among the
    // top-level nodes nor by the default name.
    engine::Node* placed = scene.CreateNode("Services")->CreateChild("NativeAnswers");
    placed->AddComponent<MobileNativeBehaviour>();
    // The search for an existing bridge has to include inactive nodes; otherwise a second one
    // would be made and Java would be given the wrong name.
    placed->SetActive(false);
    bool pressed = false;
    MobileNative::Alert("一", "", "好", [&] { pressed = true; });
    const JavaCall alert = TakeOnlyCall();
    // Index 5 holds the receiver, after the title, the message and the three button labels.
    EXPECT_EQ(alert.args[5], S("NativeAnswers"));
    RecordingAndroidInterop::Reply(alert, "1");
    Frame();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(scene.Find("MobileNative"), nullptr);
}

TEST_F(MobileNativeAndroidTest, LocalNotificationsPutTheirServicesOnTheBridgeObjectOnce) {
    // Two separate notification calls, so that the second one finds the services already on the
    // bridge node.
    MobileNative::ClearLocalNotifications();
    MobileNative::CancelLocalNotification(3);
    engine::Node* bridge = scene.Find("MobileNative");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->GetComponents<LocalNotificationServices>().size(), 1u);
}

TEST_F(MobileNativeAndroidTest, AScreenshotIsTheWholeFrameSharedAFrameAfterItWasDrawn) {
    // The picture is read from a render device, so one is made without a window, at a small size
    // that the decoded image can be checked against.
    const auto device = engine::RenderDevice::Create({.headless = true, .width = 90, .height = 160});
    ASSERT_NE(device, nullptr);
    // One full turn of the loop in its order: the scene's frame, the drawing, the present, and the
    // end of the frame. The clear colour stands in for the game's picture.
    const auto drawnFrame = [&] {
        scene.Frame(1.0 / 60.0);
        device->Clear(engine::Color::FromBytes(30, 60, 200));
        device->Present();
        scene.EndFrame();
    };
    MobileNative::ShareScreenshot("我的成绩");
    drawnFrame();
    // The request does not capture at once. After the first drawn frame nothing has been shared
    // yet; the call to Java comes with the second.
    EXPECT_TRUE(calls.empty());
    drawnFrame();
    const JavaCall share = TakeOnlyCall();
    ASSERT_EQ(share.method, "shareImage");
    // Decoded before checking, so the test depends on the size and the pixels and not on how the
    // PNG was compressed.
    const servicestest::PngPicture shot =
        servicestest::PngPicture::Decode(share.Arg<std::vector<std::uint8_t>>(0));
    EXPECT_EQ(shot.width, 90);
    EXPECT_EQ(shot.height, 160);
    // The last column and row of a 90 by 160 picture, so a capture that missed the far edges would
    // not have the clear colour here.
    EXPECT_EQ(shot.At(89, 159), (servicestest::Rgb{30, 60, 200}));
    EXPECT_EQ(share.Arg<std::string>(2), "我的成绩");
    // A screenshot is a still picture, so the animation flag stays false.
    EXPECT_FALSE(share.Arg<bool>(3));
}

}  // namespace
