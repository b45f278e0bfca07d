/*
 * Tests how BridgeToUnityAds starts the network, which placement it shows for each kind of advert
 * and how a show result reaches the caller, using a plug-in that records its calls. A test sets
 * the state of unity, starts the mediation with "UnityAds" as its bridge list, then calls the
 * bridge directly or goes through AdBridge. unity.Report plays the network's result, which travels
 * through the bridge to the mediation and completes after a short delay if the advert was
 * finished. The game ID and the test mode must be set before StartMediation, because the bridge
 * uses them as it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "ads/BridgeToUnityAds.h"
#include "tests/ads/MediationTest.h"

using adstest::Journal;
using adstest::MediationTest;
using engine::LogLevel;
using ShowResult = BridgeToUnityAds::ShowResult;

namespace {

class UnityBridgeTest : public MediationTest {
protected:
    UnityBridgeTest() {
        AdSetting& settings = AdSetting::Get();
        // The start-up and state lines are debug lines and would be missing from the log without
        // this.
        settings.debugLog = true;
        // The two game IDs differ, so that using the Android one on the desktop would show in the
        // expected lines and calls.
        settings.UnityAds_Desktop_GameId = "4000001";
        settings.UnityAds_Android_GameId = "4000002";
        // Tests that need a rewarded video put this same zone into unity.readyPlacements.
        settings.UnityAds_RewardedVideo_ZoneId = "reward";
    }
};

// The defaults describe a start in test mode that succeeds, and a case names just what differs. An
// empty calls list means that the network must not be initialised at all.
struct StartUpCase {
    const char* name;
    const char* gameId = "4000001";
    bool supported = true;
    bool initialized = false;
    bool testMode = true;
    LogLevel level = LogLevel::Debug;
    const char* line;
    Journal calls = {};
};
void PrintTo(const StartUpCase& c, std::ostream* os) {
    *os << c.name;
}

class UnityStartUpTest : public UnityBridgeTest, public testing::WithParamInterface<StartUpCase> {};

}  // namespace

TEST_P(UnityStartUpTest, StartsTheNetworkWithTheDesktopGameIdOrSaysWhyNot) {
    const StartUpCase& c = GetParam();
    // Replaces the ID from the fixture's constructor. This still takes effect because the bridge
    // does not exist until StartMediation.
    AdSetting::Get().UnityAds_Desktop_GameId = c.gameId;
    AdSetting::Get().UnityAds_isTestMode = c.testMode;
    unity.supported = c.supported;
    unity.initialized = c.initialized;

    StartMediation("UnityAds");
    EXPECT_TRUE(log.Contains(c.level, c.line)) << c.line;
    EXPECT_EQ(unity.calls, c.calls);
    // This holds for the failing cases too: a bridge that could not start its network is still
    // registered and stays in the mediation.
    EXPECT_EQ(BridgeToUnityAds::instance.Get(), AdBridge::bridges.front().Get());
}

// Each failing case departs from the defaults in one condition, so the expected line has a single
// possible cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnityStartUpTest,
    testing::Values(StartUpCase{.name = "NoGameId",
                                .gameId = "",
                                .level = LogLevel::Error,
                                .line = "Failed to initialize Unity Ads. Game ID is null or empty."},
                    StartUpCase{.name = "Unsupported",
                                .supported = false,
                                .level = LogLevel::Warning,
                                .line = "Unable to initialize Unity Ads. Platform not supported."},
                    StartUpCase{.name = "AlreadyInitialised",
                                .initialized = true,
                                .level = LogLevel::Warning,
                                .line = "Unity Ads is already initialized."},
                    StartUpCase{.name = "TestMode",
                                .line = "Initialize Unity Ads using Game ID 4000001 with Test Mode enabled.",
                                .calls = {"Initialize 4000001 test"}},
                    StartUpCase{.name = "LiveMode",
                                .testMode = false,
                                .line = "Initialize Unity Ads using Game ID 4000001 with Test Mode disabled.",
                                .calls = {"Initialize 4000001 live"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnityBridgeTest, AVideoInterstitialIsTheDefaultPlacementAndARewardedVideoTheZone) {
    // An initialised network is not initialised again, so the recorded calls below are the shows
    // alone.
    unity.initialized = true;
    StartMediation("UnityAds");
    BridgeToUnityAds& bridge = *BridgeToUnityAds::instance;
    EXPECT_EQ(bridge.bridgeName(), "UnityAds");
    EXPECT_TRUE(bridge.IsVideoInterstitialReady());
    EXPECT_FALSE(bridge.IsRewardedVideoReady());
    // The two kinds have separate readiness: a rewarded video follows its zone in this list, a
    // video interstitial follows defaultReady. Changing one leaves the other as it was.
    unity.readyPlacements = {"reward"};
    EXPECT_TRUE(bridge.IsRewardedVideoReady());
    unity.defaultReady = false;
    EXPECT_FALSE(bridge.IsVideoInterstitialReady());

    bridge.DisplayRewardedVideo(Note("onComplete"));
    // The default placement was switched off above and is made ready again before the
    // interstitials are displayed.
    unity.defaultReady = true;
    bridge.DisplayVideoInterstitial(Note("onComplete"));
    // Without a completion the bridge has no use for the result, so it takes the plain form of
    // show, recorded without "with result".
    bridge.DisplayVideoInterstitial({});
    EXPECT_EQ(unity.calls, (Journal{"Show reward with result", "Show default with result", "Show default"}));
    const char* const states = "AdBridge :: UnityAds isReady:True isInitialized:True isSupported:True";
    EXPECT_TRUE(log.Contains(LogLevel::Debug, states));
}

namespace {

using Show = void (*)(const std::string&, AdBridgeBase::Completion);
constexpr Show kRewarded = &AdBridge::ShowRewardedVideo;
constexpr Show kVideo = &AdBridge::ShowVideoInterstitial;

// An empty completion list means that neither the event nor the note may arrive. The level counts
// only when line is set.
struct ResultCase {
    const char* name;
    Show show;
    ShowResult result;
    Journal completion = {};  // the mediation's event and the note, 0.1 s after the result
    LogLevel level = LogLevel::Info;
    const char* line = nullptr;  // the line the result writes, if any
};
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class UnityResultTest : public UnityBridgeTest, public testing::WithParamInterface<ResultCase> {};

}  // namespace

TEST_P(UnityResultTest, OnlyAFinishedAdvertCompletes) {
    const ResultCase& c = GetParam();
    // Without a ready zone a rewarded show would fall back to this bridge's video interstitial,
    // and the event would say "UnityAdsVideoComplete".
    unity.readyPlacements = {"reward"};
    StartMediation("UnityAds");
    c.show("shop", Note("onComplete"));
    journal.erase(journal.begin());  // onShowAd, checked by the walk's own tests

    unity.Report(c.result);
    Run(0.05);
    EXPECT_TRUE(journal.empty()) << "the mediation's step waits 0.1 s";
    // Together with the 0.05 s above this makes 0.2 s, well past the mediation's delay.
    Run(0.15);
    EXPECT_EQ(journal, c.completion);
    // Both levels are added up, so a second line or one at the other level is noticed as well. The
    // line check below then confirms the level.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), c.line ? 1u : 0u);
    if (c.line) {
        EXPECT_TRUE(log.Contains(c.level, c.line)) << c.line;
    }
}

// The event data is the bridge's name, the kind and "Complete" in one word: "UnityAds", "Rewarded"
// and "Complete" give "UnityAdsRewardedComplete".
INSTANTIATE_TEST_SUITE_P(
    Results, UnityResultTest,
    testing::Values(ResultCase{.name = "RewardedFinished",
                               .show = kRewarded,
                               .result = ShowResult::Finished,
                               .completion = {"onAdComplete shop UnityAdsRewardedComplete", "onComplete"}},
                    ResultCase{.name = "RewardedSkipped",
                               .show = kRewarded,
                               .result = ShowResult::Skipped,
                               .level = LogLevel::Warning,
                               .line = "RewardedVideo was skipped."},
                    ResultCase{.name = "RewardedFailed",
                               .show = kRewarded,
                               .result = ShowResult::Failed,
                               .level = LogLevel::Error,
                               .line = "RewardedVideo failed to show."},
                    ResultCase{.name = "VideoFinished",
                               .show = kVideo,
                               .result = ShowResult::Finished,
                               .completion = {"onAdComplete shop UnityAdsVideoComplete", "onComplete"}},
                    ResultCase{.name = "VideoSkipped",
                               .show = kVideo,
                               .result = ShowResult::Skipped,
                               .level = LogLevel::Warning,
                               .line = "RewardedVideo was skipped."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnityBridgeTest, AResultThatComesTwiceOrAfterTheBridgeIsGoneCompletesNothingMore) {
    unity.readyPlacements = {"reward"};
    StartMediation("UnityAds");
    AdBridge::ShowRewardedVideo("", Note("onComplete"));
    unity.Report(ShowResult::Finished);
    // The same show reports twice. The bridge has to let go of the completion at the first report,
    // or the caller would be rewarded twice.
    unity.Report(ShowResult::Finished);
    Run(0.2);
    // The journal also holds the mediation's events, so the notes are counted and not the entries.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "onComplete"), 1);

    // A note of its own, so that the entry left by the first advert is not mistaken for this one.
    AdBridge::ShowRewardedVideo("", Note("late"));
    AdBridgeBase& bridge = *AdBridge::bridges.front();
    // The advert is still on show here and its result arrives after the bridge is gone. The
    // callback must cope with that, and the reference above is no longer valid.
    bridge.GetNode().RemoveComponent(bridge);
    unity.Report(ShowResult::Finished);
    Run(0.2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late"), 0);
}
