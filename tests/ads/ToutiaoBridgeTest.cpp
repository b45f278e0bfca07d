/*
 * Tests BridgeToToutiaoAd against a recorded Java layer: the set-up on the UI thread, the loading
 * and showing of a video, and the way its reward returns to the main thread. StartBridge takes the
 * bridge through its set-up; after that a test plays the SDK by calling Report with the name of a
 * listener's method. The calls into Java are compared as text, usually from a count taken just
 * before the step of interest. The base fixture has no Java layer and serves the desktop test at
 * the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "ads/BridgeToToutiaoAd.h"
#include "engine/time/MainThreadQueue.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/support/GameTest.h"

using engine::LogLevel;
using engine::platform::AndroidInterop;
using platformtest::JavaCall;
using platformtest::JavaRef;
using platformtest::JavaValue;
using platformtest::RecordingAndroidInterop;
using testing::Contains;
using Texts = std::vector<std::string>;

namespace {

// Defined first because the strings below are built from it as the program starts, in the order in
// which they stand here.
const std::string kSdk = "com.bytedance.sdk.openadsdk.";
const std::string kVideoAdListener = kSdk + "TTAdNative$RewardVideoAdListener";
const std::string kInteractionListener = kSdk + "TTRewardVideoAd$RewardAdInteractionListener";
const std::string kVideoClass = kSdk + "TTRewardVideoAd";
// The recorder writes an object argument as its class in angle brackets, and a listener proxy
// appears under the name of its interface.
const std::string kLoad =
    "call " + kSdk + "TTAdNative.loadRewardVideoAd(<" + kSdk + "AdSlot>, <" + kVideoAdListener + ">)";

// The bridge on the AdBridge object, in the mediation order, with the settings of a test build.
class ToutiaoTest : public gametest::GameTest {
protected:
    ToutiaoTest() {
        AdBridge::ResetForTests();
        AdSetting& setting = AdSetting::Get();
        // Many tests follow the bridge by its "ToutiaoAd::" debug lines, which need this setting.
        setting.debugLog = true;
        setting.ToutiaoAd_AppID = "5001121";
        setting.ToutiaoAd_RewardVideoAd_SlotID = "901121";
    }
    ~ToutiaoTest() override {
        engine::MainThreadQueue::Drain();  // what the test's threads handed over stays in this test
        AdBridge::ResetForTests();
        engine::Settings<AdSetting>::ResetForTests();
    }

    // Runs no frame, so the bridge has not started when this returns. A test can still hold the UI
    // thread or change what the Java layer answers.
    BridgeToToutiaoAd& AddBridge() {
        auto& bridge = AdBridge::Instance().GetNode().AddComponent<BridgeToToutiaoAd>();
        AdBridge::AddBridge(bridge);
        return bridge;
    }

    // Keeps the order of the log. The default prefix is empty and matches every line of the level.
    Texts Lines(LogLevel level, std::string_view prefix = "") const {
        Texts texts;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == level && line.text.starts_with(prefix)) texts.push_back(line.text);
        return texts;
    }

    int completions = 0;
    // Listener reports come from other threads, so the tests also check where the completion ran.
    std::thread::id completedOn;
    AdBridgeBase::Completion CountCompletion() {
        return [this] {
            ++completions;
            completedOn = std::this_thread::get_id();
        };
    }
};

// The same on a phone, whose Java layer is the recording fake answering the SDK's set-up (constants,
// builders that give themselves, the configuration, manager, loader and slot) and the two calls around
// it: the app name and the current activity.
class ToutiaoOnAndroidTest : public ToutiaoTest {
protected:
    ToutiaoOnAndroidTest() {
        const auto object = &RecordingAndroidInterop::MakeObject;
        java->SetAnswer("com.korvalen.tallyfern.GameActivity", "currentActivity",
                        object("com.korvalen.tallyfern.GameActivity"));
        java->SetAnswer("com.korvalen.mobilenative.MobileNative", "getAppName", std::string("字林奇旅"));
        // The two constants can be followed through the set-up: 4 returns in
        // directDownloadNetworkType(int[4]) and 2 in setOrientation(2).
        java->SetAnswer(kSdk + "TTAdConstant", "NETWORK_STATE_WIFI", 4);
        java->SetAnswer(kSdk + "TTAdConstant", "HORIZONTAL", 2);
        java->SetAnswer(kSdk + "TTAdConfig$Builder", "build", object(kSdk + "TTAdConfig"));
        // The manager has a made-up class name, so calls recorded under "ToutiaoManager" show that
        // the bridge uses the very object that init gave it.
        java->SetAnswer(kSdk + "TTAdSdk", "init", object("ToutiaoManager"));
        java->SetAnswer("ToutiaoManager", "getSDKVersion", std::string("4.9.0.6"));
        java->SetAnswer("ToutiaoManager", "createAdNative", object(kSdk + "TTAdNative"));
        java->SetAnswer(kSdk + "AdSlot$Builder", "build", object(kSdk + "AdSlot"));
    }
    // Runs before the base destructor and while javaCalls still exists, so the Java layer is taken
    // out before the list it writes to is destroyed and before the main-thread queue is drained.
    ~ToutiaoOnAndroidTest() override { AndroidInterop::Install(nullptr); }

    // The bridge's first frame, with the UI thread held so that its first load check surely comes
    // before the set-up; returns once the set-up has run and its lines have reached the log.
    BridgeToToutiaoAd& StartBridge() {
        java->HoldUiThread();
        BridgeToToutiaoAd& bridge = AddBridge();
        Frame();
        java->ReleaseUiThread();
        java->WaitForUiThread();
        Frame();
        return bridge;
    }

    // Answers the load the 15 s check asks for with a video, loaded and cached.
    void DeliverVideo() {
        // Goes just past the 15 s check, so that a load is under way when the listener answers.
        Run(15.05);
        // The thread that Report returns is a temporary and is joined at the end of the statement,
        // so this report has ended before the next one starts.
        java->Report(kVideoAdListener, "onRewardVideoAdLoad",
                     {RecordingAndroidInterop::MakeObject(kVideoClass)});
        java->Report(kVideoAdListener, "onRewardVideoCached");
    }

    // Must be declared before java, whose initialiser takes a reference to it.
    std::vector<JavaCall> javaCalls;  // read through java->Calls(): the UI and listener threads write it
    RecordingAndroidInterop* java = &RecordingAndroidInterop::Install(javaCalls);
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace

TEST_F(ToutiaoOnAndroidTest, SetUpRunsTheSdkStepsInOrderOnTheUiThread) {
    // Differs from the false passed to the other switches of the configuration, so the setting can
    // be seen to arrive in debug(true).
    AdSetting::Get().ToutiaoAd_Debug = true;
    StartBridge();

    const std::vector<JavaCall> calls = java->Calls();
    ASSERT_FALSE(calls.empty());
    // On the main thread: the app's name from the native bridge, then the activity.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].Text(), "callStatic com.korvalen.mobilenative.MobileNative.getAppName()");
    EXPECT_EQ(calls[1].Text(), "static com.korvalen.tallyfern.GameActivity.currentActivity");
    EXPECT_EQ(calls[0].thread, mainThread);
    EXPECT_EQ(calls[1].thread, mainThread);
    Texts setUp;
    // Starts at 2 because the two calls checked above belong to the main thread. From there on
    // each call must have been made on the UI thread.
    for (std::size_t i = 2; i < calls.size(); ++i) {
        setUp.push_back(calls[i].Text());
        EXPECT_EQ(calls[i].thread, java->UiThreadId()) << calls[i].Text();
    }
    const std::string config = "call " + kSdk + "TTAdConfig$Builder.";
    const std::string slot = "call " + kSdk + "AdSlot$Builder.";
    const std::string activity = "<com.korvalen.tallyfern.GameActivity>";
    // The whole list is compared, so an extra, missing or moved call fails. What an earlier step
    // gives is used by a later one: the built configuration goes into init, and the manager from
    // init makes the loader. The two listener proxies come last, and no load is among these calls.
    EXPECT_EQ(setUp, (Texts{
                         "static " + kSdk + "TTAdConstant.NETWORK_STATE_WIFI",
                         "static " + kSdk + "TTAdConstant.HORIZONTAL",
                         "new " + kSdk + "TTAdConfig$Builder()",
                         config + "appId(\"5001121\")",
                         config + "appName(\"字林奇旅\")",
                         config + "allowShowNotify(false)",
                         config + "debug(true)",
                         config + "allowShowPageWhenScreenLock(false)",
                         config + "directDownloadNetworkType(int[4])",
                         config + "useTextureView(false)",
                         config + "supportMultiProcess(false)",
                         config + "build()",
                         "callStatic " + kSdk + "TTAdSdk.init(" + activity + ", <" + kSdk + "TTAdConfig>)",
                         "call ToutiaoManager.requestPermissionIfNecessary(" + activity + ")",
                         "call ToutiaoManager.getSDKVersion()",
                         "call ToutiaoManager.createAdNative(" + activity + ")",
                         "new " + kSdk + "AdSlot$Builder()",
                         slot + "setCodeId(\"901121\")",
                         slot + "setImageAcceptedSize(1280, 720)",
                         slot + "setRewardName(\"\")",
                         slot + "setRewardAmount(1)",
                         slot + "setUserID(\"\")",
                         slot + "setOrientation(2)",
                         slot + "build()",
                         "proxy " + kVideoAdListener,
                         "proxy " + kInteractionListener,
                     }));
    EXPECT_THAT(
        Lines(LogLevel::Debug),
        Contains("Initialize ToutiaoAd with AppID: 5001121, RewardVideoAdSlotID: 901121, Debug: True."));
    EXPECT_THAT(Lines(LogLevel::Debug), Contains("ToutiaoAd sdk version 4.9.0.6"));
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    EXPECT_EQ(BridgeToToutiaoAd::instance.Get(), scene.Find("AdBridge")->GetComponent<BridgeToToutiaoAd>());
}

TEST_F(ToutiaoOnAndroidTest, ShownVideoCompletesOnRewardVerifyAndTheCheckAfterItsCloseLoadsAnother) {
    StartBridge();
    // Marks the end of the set-up, so that CallTexts(afterSetUp) gives just the calls made later.
    const std::size_t afterSetUp = java->CallCount();
    // The first check fell in the bridge's first frame, before there was an SDK to ask. 14.9 s
    // later the next one is still to come, and the 0.15 s below passes it.
    Run(14.9);
    EXPECT_EQ(java->CallCount(), afterSetUp) << "no load before the 15 s check";
    Run(0.15);
    EXPECT_EQ(java->CallTexts(afterSetUp), Texts{kLoad});

    const JavaRef video = RecordingAndroidInterop::MakeObject(kVideoClass);
    java->Report(kVideoAdListener, "onRewardVideoAdLoad", {video});
    // The bridge attaches its interaction listener within the load report itself, on the SDK's
    // thread, so the call is already recorded when Report has ended.
    const JavaCall attached = java->Calls().back();
    EXPECT_EQ(attached.Text(),
              "call " + kVideoClass + ".setRewardAdInteractionListener(<" + kInteractionListener + ">)");
    EXPECT_NE(attached.thread, mainThread);
    EXPECT_FALSE(AdBridge::isRewardedVideoReady()) << "loaded, not yet cached";
    java->Report(kVideoAdListener, "onRewardVideoCached");
    EXPECT_TRUE(AdBridge::isRewardedVideoReady());
    Frame();  // the SDK's lines reach the log on the main thread

    AdBridge::ShowRewardedVideo("", CountCompletion());
    // The show is posted to the UI thread. Without the wait the last recorded call could still be
    // the one that attached the listener.
    java->WaitForUiThread();
    const JavaCall shown = java->Calls().back();
    EXPECT_EQ(shown.Text(),
              "call " + kVideoClass + ".showRewardVideoAd(<com.korvalen.tallyfern.GameActivity>)");
    EXPECT_EQ(shown.thread, java->UiThreadId());

    java->Report(kInteractionListener, "onAdShow");
    java->Report(kInteractionListener, "onVideoComplete");
    // The values end up in the line "ToutiaoAd::onRewardVerify: True, 1, ", where the empty name
    // leaves nothing after the last comma.
    java->Report(kInteractionListener, "onRewardVerify", {true, 1, std::string()});
    EXPECT_EQ(completions, 0) << "not on the SDK's thread";
    Frame();  // hands the completion to the mediation, which finishes it 0.1 s later
    // 0.08 s is short of the mediation's 0.1 s, and the further 0.04 s makes 0.12 s.
    Run(0.08);
    EXPECT_EQ(completions, 0);
    Run(0.04);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, mainThread);

    // Closing uses up the video, so the bridge is unready until another one has been loaded and
    // cached.
    java->Report(kInteractionListener, "onAdClose");
    EXPECT_FALSE(AdBridge::isRewardedVideoReady());
    const std::size_t afterClose = java->CallCount();
    // A little more than 15 s takes in the next check, wherever between two checks the video was
    // closed. The close itself starts no load.
    Run(15.05);
    EXPECT_EQ(java->CallTexts(afterClose), Texts{kLoad});
    // Neither the close nor the new load may complete the earlier show again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Lines(LogLevel::Debug, "ToutiaoAd::"),
              (Texts{"ToutiaoAd::loadRewardVideoAd", "ToutiaoAd::onRewardVideoAdLoad",
                     "ToutiaoAd::onRewardVideoCached", "ToutiaoAd::showRewardVideoAd", "ToutiaoAd::onAdShow",
                     "ToutiaoAd::onVideoComplete", "ToutiaoAd::onRewardVerify: True, 1, ",
                     "ToutiaoAd::onAdClose", "ToutiaoAd::loadRewardVideoAd"}));
}

TEST_F(ToutiaoOnAndroidTest, VideoClosedWithoutRewardVerifyCompletesNothing) {
    BridgeToToutiaoAd& bridge = StartBridge();
    DeliverVideo();
    // Displays through the bridge and not through AdBridge, so the mediation's delay plays no part
    // here.
    bridge.DisplayRewardedVideo(CountCompletion());
    java->Report(kInteractionListener, "onAdShow");
    java->Report(kInteractionListener, "onAdClose");
    // Gives a completion queued for the main thread time to run. The show and the close alone must
    // not queue one.
    Run(1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
}

TEST_F(ToutiaoOnAndroidTest, LoadErrorOnlyWarnsAndTheNextCheckTriesAgain) {
    AdSetting::Get().debugLog = false;  // the warning is written regardless
    BridgeToToutiaoAd& bridge = StartBridge();
    Run(15.05);
    const std::size_t afterLoad = java->CallCount();
    java->Report(kVideoAdListener, "onError", {40001, std::string("no fill")});
    Run(1);
    // The error does not start a new load by itself, so a network without adverts is asked no more
    // often than the checks come.
    EXPECT_EQ(java->CallCount(), afterLoad);
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
    EXPECT_EQ(Lines(LogLevel::Warning), Texts{"ToutiaoAd::onRewardVideoAdError (40001)no fill"});
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    EXPECT_TRUE(Lines(LogLevel::Debug).empty());

    // With the second above this makes 15.1 s since the load, which takes in the next check and
    // its single load.
    Run(14.1);
    EXPECT_EQ(java->CallTexts(afterLoad), Texts{kLoad});
}

TEST_F(ToutiaoOnAndroidTest, VideoLoadReportWithoutAVideoIsAnErrorAndLeavesTheBridgeUnready) {
    BridgeToToutiaoAd& bridge = StartBridge();
    Run(15.05);
    // A text stands where the listener expects the video object.
    java->Report(kVideoAdListener, "onRewardVideoAdLoad", {std::string("not a video")});
    // The cached report alone must not make the bridge ready, since there is no video it could
    // show.
    java->Report(kVideoAdListener, "onRewardVideoCached");
    EXPECT_EQ(Lines(LogLevel::Error),
              Texts{"ToutiaoAd:: onRewardVideoAdLoad gave no object; the report is ignored"});
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
}

TEST_F(ToutiaoOnAndroidTest, RequestsBeforeTheSetUpHasFinishedDoNothing) {
    // The set-up is posted to the UI thread, so holding that thread keeps the bridge between its
    // start and the end of its set-up for as long as the test needs.
    java->HoldUiThread();
    BridgeToToutiaoAd& bridge = AddBridge();
    Frame();  // starts the bridge; its first load check finds no SDK yet
    bridge.RequestRewardedVideo();
    // There is nothing to show yet, so the completion is dropped; the count at the end is still 0.
    bridge.DisplayRewardedVideo(CountCompletion());
    Run(1);
    // These are the two calls the bridge makes on the main thread. The direct request, the display
    // and the checks add none.
    EXPECT_EQ(java->CallTexts(), (Texts{"callStatic com.korvalen.mobilenative.MobileNative.getAppName()",
                                        "static com.korvalen.tallyfern.GameActivity.currentActivity"}));
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
    EXPECT_THAT(Lines(LogLevel::Debug, "ToutiaoAd::"), testing::IsEmpty());

    java->ReleaseUiThread();
    java->WaitForUiThread();
    const std::size_t afterSetUp = java->CallCount();
    // A direct request loads at once and does not wait for the 15 s check.
    bridge.RequestRewardedVideo();
    EXPECT_EQ(java->CallTexts(afterSetUp), Texts{kLoad});
    EXPECT_EQ(completions, 0);
}

// Names one answer the set-up depends on and the exact error expected when it is missing.
struct MissingAnswer {
    const char* name;
    std::string className, member;
    std::string error;
};
void PrintTo(const MissingAnswer& c, std::ostream* os) {
    *os << c.name;
}

class ToutiaoMissingAnswerTest : public ToutiaoOnAndroidTest,
                                 public testing::WithParamInterface<MissingAnswer> {};

TEST_P(ToutiaoMissingAnswerTest, StopsTheSetUpWithAnErrorAndTheBridgeNeverLoads) {
    // An empty JavaValue stands for no value. It has to replace the fixture's answer before
    // StartBridge, which runs the set-up.
    java->SetAnswer(GetParam().className, GetParam().member, JavaValue{});
    BridgeToToutiaoAd& bridge = StartBridge();
    // 31 s takes in the checks at 15 s and 30 s, so a load started by either would be recorded.
    Run(31);
    // The list must hold this one line, so the later checks may not repeat the error.
    EXPECT_EQ(Lines(LogLevel::Error), Texts{GetParam().error});
    EXPECT_THAT(java->CallTexts(), testing::Not(Contains(kLoad)));
    // The listeners are made after the last of these answers has been used, so a set-up that stops
    // at any of them makes none.
    EXPECT_THAT(java->CallTexts(), testing::Not(Contains("proxy " + kVideoAdListener)));
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
}

// The cases follow the order of the set-up. The missing activity is noticed on the main thread
// before anything is posted, hence "stays idle"; the others stop the steps on the UI thread, hence
// "the set-up stopped".
INSTANTIATE_TEST_SUITE_P(
    SetUp, ToutiaoMissingAnswerTest,
    testing::Values(
        MissingAnswer{"NoActivity", "com.korvalen.tallyfern.GameActivity", "currentActivity",
                      "ToutiaoAd:: GameActivity.currentActivity gave no object; the bridge stays idle"},
        MissingAnswer{"NoConstant", kSdk + "TTAdConstant", "HORIZONTAL",
                      "ToutiaoAd:: TTAdConstant.HORIZONTAL gave no int; the set-up stopped"},
        MissingAnswer{"NoConfiguration", kSdk + "TTAdConfig$Builder", "build",
                      "ToutiaoAd:: TTAdConfig$Builder.build gave no object; the set-up stopped"},
        MissingAnswer{"NoManager", kSdk + "TTAdSdk", "init",
                      "ToutiaoAd:: TTAdSdk.init gave no object; the set-up stopped"},
        MissingAnswer{"NoLoader", "ToutiaoManager", "createAdNative",
                      "ToutiaoAd:: the manager's createAdNative gave no object; the set-up stopped"},
        MissingAnswer{"NoSlot", kSdk + "AdSlot$Builder", "build",
                      "ToutiaoAd:: AdSlot$Builder.build gave no object; the set-up stopped"}),
    [](const testing::TestParamInfo<MissingAnswer>& info) { return std::string(info.param.name); });

// The other threads write while the main thread keeps asking; ThreadSanitizer watches the meeting points.
TEST_F(ToutiaoOnAndroidTest, MainThreadAsksWhileTheUiAndSdkThreadsWrite) {
    java->HoldUiThread();
    BridgeToToutiaoAd& bridge = AddBridge();
    Frame();
    java->ReleaseUiThread();
    // Some of these requests may come before the set-up has ended and some after it. Which ones do
    // depends on timing, so the test makes no claim about the number of loads.
    for (int i = 0; i < 20; ++i) {
        bridge.RequestRewardedVideo();
        Frame();
    }
    // The listeners exist once the set-up has ended, and the reports below need them.
    java->WaitForUiThread();

    // Keeps asking for 20 frames while the report runs, then waits for it to end.
    auto askWhile = [&](std::jthread report) {
        for (int i = 0; i < 20; ++i) {
            // The answer may be either while the report is running. The call matters here for
            // reading the state that the other thread writes.
            static_cast<void>(AdBridge::isRewardedVideoReady());
            Frame();
        }
        // The report has to end before the next one starts, because the SDK's reports build on
        // each other: loaded, cached, verified, closed.
        report.join();
    };
    askWhile(java->Report(kVideoAdListener, "onRewardVideoAdLoad",
                          {RecordingAndroidInterop::MakeObject(kVideoClass)}));
    askWhile(java->Report(kVideoAdListener, "onRewardVideoCached"));
    EXPECT_TRUE(bridge.IsRewardedVideoReady());

    bridge.DisplayRewardedVideo(CountCompletion());
    // A false verdict and an amount of 0 complete the show just as a true one does.
    askWhile(java->Report(kInteractionListener, "onRewardVerify", {false, 0, std::string("coins")}));
    askWhile(java->Report(kInteractionListener, "onAdClose"));
    java->WaitForUiThread();
    // The UI thread has finished by now, and these frames run what is still queued for the main
    // thread.
    Run(0.2);
    EXPECT_EQ(completions, 1) << "completed whatever the verdict";
    EXPECT_EQ(completedOn, mainThread);
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
}

TEST_F(ToutiaoTest, OnTheDesktopTheBridgeStaysIdleAndNeverReady) {
    BridgeToToutiaoAd& bridge = AddBridge();
    // Takes in two load checks, neither of which may log or fail for want of a Java layer.
    Run(31);
    // The completion is dropped, as the count of 0 below shows after another second.
    bridge.DisplayRewardedVideo(CountCompletion());
    Run(1);
    EXPECT_EQ(bridge.bridgeName(), "ToutiaoAd");
    // Support does not depend on the platform, so on the desktop it is the missing readiness that
    // makes a walk pass over this bridge.
    EXPECT_TRUE(bridge.IsRewardedVideoSupported());
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
    EXPECT_FALSE(AdBridge::isRewardedVideoReady());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(BridgeToToutiaoAd::instance.Get(), &bridge);
    EXPECT_TRUE(log.Lines().empty()) << "idle is not an error, and nothing was set up to log about";
}
