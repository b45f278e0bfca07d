/*
 * Runs the static AdBridge mediation against in-memory bridges whose stock the tests set, and
 * checks which advert is displayed, which events are raised and when the caller's completion runs.
 * The fake bridges and the fixture's event handlers write to one journal, so a single comparison
 * covers the order of displays, events and completions. A typical test adds fakes in mediation
 * order, calls a Show function, then lets game time pass, because completions and load requests
 * happen on later frames. AdBridge and its settings outlive a test, so the fixture resets both
 * before and after it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdBridge.h"
#include "ads/AdBridgeBase.h"
#include "ads/AdSetting.h"
#include "tests/support/GameTest.h"

using engine::LogLevel;
using Completion = AdBridgeBase::Completion;
using Journal = std::vector<std::string>;

namespace {

// What a fake network has of one kind of advert.
struct Stock {
    // Kept apart from ready, so that a case can describe an advert that is ready on a network that
    // does not support it.
    bool supported = false;
    bool ready = false;
};
constexpr Stock kReady{true, true};
constexpr Stock kLoading{true, false};
constexpr Stock kReadyButUnsupported{false, true};

struct Stocks {
    // The order counts for positional lists: {kReady, kReady, kReady} fills static, video,
    // rewarded. A kind that a designated list leaves out is neither supported nor ready.
    Stock staticAd{}, video{}, rewarded{};
};

// A network whose stock the test sets. It writes what it displays to the shared journal, keeps the
// completion it was handed, and lists the loads it was asked for.
class FakeBridge : public AdBridgeBase {
public:
    FakeBridge(std::string name, Journal& journal) : name(std::move(name)), journal(&journal) {}

    std::string name;
    Stocks stock;
    // A test calls this to play the network's report that the advert has ended. The next display
    // overwrites it.
    Completion shown;
    std::vector<std::string> requests;

    std::string bridgeName() const override { return name; }
    bool IsStaticInterstitialSupported() const override { return stock.staticAd.supported; }
    bool IsVideoInterstitialSupported() const override { return stock.video.supported; }
    bool IsRewardedVideoSupported() const override { return stock.rewarded.supported; }
    bool IsStaticInterstitialReady() const override { return stock.staticAd.ready; }
    bool IsVideoInterstitialReady() const override { return stock.video.ready; }
    bool IsRewardedVideoReady() const override { return stock.rewarded.ready; }
    // A request is listed but leaves the stock alone, so the kind stays unready and is asked for
    // again at the next check.
    void RequestStaticInterstitial() override { requests.push_back("static"); }
    void RequestVideoInterstitial() override { requests.push_back("video"); }
    void RequestRewardedVideo() override { requests.push_back("rewarded"); }
    void DisplayStaticInterstitial(Completion onComplete) override {
        Displayed("static", std::move(onComplete));
    }
    void DisplayVideoInterstitial(Completion onComplete) override {
        Displayed("video", std::move(onComplete));
    }
    void DisplayRewardedVideo(Completion onComplete) override {
        Displayed("rewarded", std::move(onComplete));
    }

private:
    // The line is written during the display call, which is why the expected journals put "A
    // display rewarded" before "onShowAd shop ARewarded". The completion is stored and not run, so
    // nothing completes until the test calls shown.
    void Displayed(std::string_view kind, Completion onComplete) {
        journal->push_back(name + " display " + std::string(kind));
        shown = std::move(onComplete);
    }
    Journal* journal;
};

using Show = void (*)(const std::string&, Completion);

class AdBridgeTest : public gametest::GameTest {
protected:
    AdBridgeTest() {
        // The bridge list and the events are static members of AdBridge, so what an earlier test
        // left there is cleared before the handlers are added.
        AdBridge::ResetForTests();
        engine::Settings<AdSetting>::ResetForTests();
        // The handler captures this while the event is static, so the event must not be raised
        // once the fixture is gone. An empty event name leaves two spaces in a row, as in
        // "onShowAd  AInterstitial".
        AdBridge::onShowAd.Add([this](const std::string& event, const std::string& data) {
            journal.push_back("onShowAd " + event + " " + data);
        });
        AdBridge::onAdComplete.Add([this](const std::string& event, const std::string& data) {
            journal.push_back("onAdComplete " + event + " " + data);
        });
    }
    ~AdBridgeTest() override {
        // The destructor's body runs before the journal and the GameTest base are destroyed, so
        // both still exist during the reset.
        AdBridge::ResetForTests();
        engine::Settings<AdSetting>::ResetForTests();
    }

    // A fake bridge on the AdBridge object, next in the mediation order.
    FakeBridge& AddFake(std::string name, Stocks stock = {}) {
        // Instance() makes the singleton if there is none yet. The stock is set before the bridge
        // joins the list and before its first frame, so neither the walk nor the first load check
        // sees the default stock.
        auto& bridge = AdBridge::Instance().GetNode().AddComponent<FakeBridge>(std::move(name), journal);
        bridge.stock = stock;
        AdBridge::AddBridge(bridge);
        return bridge;
    }

    // The line is moved into the completion because that may run many frames later, when the
    // argument is long gone.
    Completion Note(std::string line) {
        return [this, line = std::move(line)] { journal.push_back(line); };
    }

    Journal journal;
};

}  // namespace

TEST_F(AdBridgeTest, BeforeAnyBridgeShowsReturnAtOnceAndNothingIsReady) {
    // With debug lines on, the check for an empty log also shows that the calls return before they
    // write anything.
    AdSetting::Get().debugLog = true;
    AdBridge::ShowRewardedVideo("", Note("onComplete"));
    AdBridge::ShowVideoInterstitial("", Note("onComplete"));
    AdBridge::ShowStaticInterstitial("", Note("onComplete"));
    // A second is well beyond the 0.1 s a completion waits, so a late one would still be caught.
    Run(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(scene.Find("AdBridge"), nullptr) << "no singleton made";
    EXPECT_FALSE(AdBridge::IsStaticInterstitialSupported());
    EXPECT_FALSE(AdBridge::IsVideoInterstitialSupported());
    EXPECT_FALSE(AdBridge::IsRewardedVideoSupported());
    EXPECT_FALSE(AdBridge::isStaticInterstitialReady());
    EXPECT_FALSE(AdBridge::isVideoInterstitialReady());
    EXPECT_FALSE(AdBridge::isRewardedVideoReady());
}

// One walk over bridge A and then bridge B. The expected journal is the whole journal, so a second
// display or event fails the case too.
struct WalkCase {
    const char* name;
    Show show;
    Stocks first, second;
    Journal expected;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct's raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class AdWalkTest : public AdBridgeTest, public testing::WithParamInterface<WalkCase> {};

// "onComplete" is in none of the expected journals, because the fakes display an advert without
// ever reporting its end.
TEST_P(AdWalkTest, ShowsTheFirstReadyAdvertInOrder) {
    AddFake("A", GetParam().first);
    AddFake("B", GetParam().second);
    GetParam().show("shop", Note("onComplete"));
    EXPECT_EQ(journal, GetParam().expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// The stocks are chosen so that a different rule gives a different journal. With a video on A and
// a rewarded video on B, a rewarded show takes "AVideo": the order of the bridges counts before
// the kind. A search for rewarded videos first would give "BRewarded". A static advert appears in
// the event as "Interstitial", not "Static".
INSTANTIATE_TEST_SUITE_P(Kinds, AdWalkTest,
                         testing::Values(WalkCase{"RewardedFromTheFirstBridgeWithOne",
                                                  &AdBridge::ShowRewardedVideo,
                                                  {.video = kLoading, .rewarded = kLoading},
                                                  {.rewarded = kReady},
                                                  {"B display rewarded", "onShowAd shop BRewarded"}},
                                         WalkCase{"RewardedTakesAnEarlierBridgesVideoInterstitial",
                                                  &AdBridge::ShowRewardedVideo,
                                                  {.video = kReady},
                                                  {.rewarded = kReady},
                                                  {"A display video", "onShowAd shop AVideo"}},
                                         WalkCase{"RewardedBeforeVideoOnOneBridge",
                                                  &AdBridge::ShowRewardedVideo,
                                                  {.video = kReady, .rewarded = kReady},
                                                  {},
                                                  {"A display rewarded", "onShowAd shop ARewarded"}},
                                         WalkCase{"ReadyButUnsupportedIsPassedOver",
                                                  &AdBridge::ShowRewardedVideo,
                                                  {kReadyButUnsupported, kReadyButUnsupported,
                                                   kReadyButUnsupported},
                                                  {.video = kReady},
                                                  {"B display video", "onShowAd shop BVideo"}},
                                         WalkCase{"VideoInterstitialNeverTakesARewardedVideo",
                                                  &AdBridge::ShowVideoInterstitial,
                                                  {.rewarded = kReady},
                                                  {.video = kReady},
                                                  {"B display video", "onShowAd shop BVideo"}},
                                         WalkCase{"StaticInterstitialOnlyTakesAStaticOne",
                                                  &AdBridge::ShowStaticInterstitial,
                                                  {.video = kReady, .rewarded = kReady},
                                                  {.staticAd = kReady},
                                                  {"B display static", "onShowAd shop BInterstitial"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// displayLine is a debug line and depends on debugLog; the warning is written either way.
struct NoneCase {
    const char* name;
    Show show;
    const char* displayLine;
    const char* warning;
};
void PrintTo(const NoneCase& c, std::ostream* os) {
    *os << c.name;
}

class NothingReadyTest : public AdBridgeTest, public testing::WithParamInterface<NoneCase> {};

// The second bridge is a network without implementation: it takes part in the walk and never shows.
TEST_P(NothingReadyTest, WarnsRaisesNoneAndNeverCompletes) {
    // A supports the three kinds but has none ready, so support alone must not end the walk.
    AddFake("A", {kLoading, kLoading, kLoading});
    AdBridge::AddBridge(AdBridge::Instance().GetNode().AddComponent<AdBridgeBase>());

    GetParam().show("ad", Note("onComplete"));
    Run(1);
    // The exact match shows both that the event was raised once, with "None", and that the
    // completion did not run within the second.
    EXPECT_EQ(journal, (Journal{"onShowAd ad None"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().warning));
    EXPECT_FALSE(log.Contains(LogLevel::Debug, GetParam().displayLine)) << "debug lines are off";
    // The base bridge logs an error when it is told to display, so a count of zero means that the
    // walk passed over it.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "no bridge was asked to display";

    // The same bridges now give the debug line, so the setting is read at each show and not just
    // once at the start.
    AdSetting::Get().debugLog = true;
    GetParam().show("ad", Note("onComplete"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, GetParam().displayLine));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NothingReadyTest,
    testing::Values(NoneCase{"RewardedVideo", &AdBridge::ShowRewardedVideo,
                             "AdBridge :: Display Rewarded Video", "AdBridge :: No Rewarded Video"},
                    NoneCase{"VideoInterstitial", &AdBridge::ShowVideoInterstitial,
                             "AdBridge :: Display Video Interstitial", "AdBridge :: No Video Interstitial"},
                    NoneCase{"StaticInterstitial", &AdBridge::ShowStaticInterstitial,
                             "AdBridge :: Display Static Interstitial",
                             "AdBridge :: No Static Interstitial"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdBridgeTest, BlockedNamesPassOverABridgeForVideoKindsOnly) {
    // "Unity" occurs within this text and is blocked, although no entry equals it. "Toutiao" does
    // not occur and stays allowed.
    AdBridge::blockedVideoBridgeNames = "UnityAds,QQAd";
    AddFake("Unity", {kReady, kReady, kReady});  // a part of a blocked name is blocked
    AddFake("Toutiao", {.rewarded = kReady});

    EXPECT_TRUE(AdBridge::IsVideoInterstitialSupported()) << "support ignores blocking";
    EXPECT_FALSE(AdBridge::isVideoInterstitialReady());
    EXPECT_TRUE(AdBridge::isRewardedVideoReady());
    EXPECT_TRUE(AdBridge::isStaticInterstitialReady());

    // The rewarded show passes over Unity and reaches Toutiao. The video show passes over Unity
    // too, and Toutiao has no video interstitial, so it ends with "None". The static show ignores
    // the block and takes Unity, the first bridge.
    AdBridge::ShowRewardedVideo("r", {});
    AdBridge::ShowVideoInterstitial("v", {});
    AdBridge::ShowStaticInterstitial("s", {});
    EXPECT_EQ(journal, (Journal{"Toutiao display rewarded", "onShowAd r ToutiaoRewarded", "onShowAd v None",
                                "Unity display static", "onShowAd s UnityInterstitial"}));
}

TEST_F(AdBridgeTest, ABridgeWithoutANameIsAlwaysBlockedForVideoButShowsStaticInterstitials) {
    // The test leaves blockedVideoBridgeNames alone, so it is the missing name that blocks the
    // bridge and not an entry made here.
    AddFake("", {kReady, kReady, kReady});
    EXPECT_FALSE(AdBridge::isRewardedVideoReady());
    EXPECT_FALSE(AdBridge::isVideoInterstitialReady());
    EXPECT_TRUE(AdBridge::isStaticInterstitialReady());

    AdBridge::ShowRewardedVideo("r", {});
    AdBridge::ShowStaticInterstitial("s", {});
    // With no name the display line starts with a space, and the event data is the bare kind.
    EXPECT_EQ(journal, (Journal{"onShowAd r None", " display static", "onShowAd s Interstitial"}));
}

TEST_F(AdBridgeTest, CompletionFollowsTheBridgesReportByATenthOfASecondAfterOnAdComplete) {
    FakeBridge& bridge = AddFake("A", {.staticAd = kReady, .rewarded = kReady});
    EXPECT_EQ(bridge.GetNode().Name(), "AdBridge");
    EXPECT_EQ(bridge.GetNode().Parent()->Name(), "[KORVALEN]");

    AdBridge::ShowRewardedVideo("shop", Note("onComplete"));
    Run(1);
    EXPECT_EQ(journal, (Journal{"A display rewarded", "onShowAd shop ARewarded"}))
        << "nothing before the report";

    // Plays the network's report. This does not run the caller's completion at once: it starts a
    // delayed step, counted on the next line.
    bridge.shown();
    EXPECT_EQ(scene.GetSequencer().CountOwnedBy(&AdBridge::Instance()), 1u)
        << "a step on the AdBridge object";
    // 0.09 s falls short of the 0.1 s delay, and the further 0.03 s makes 0.12 s. The margins
    // leave room for the length of a frame.
    Run(0.09);
    EXPECT_EQ(journal.size(), 2u);
    Run(0.03);
    EXPECT_EQ(journal, (Journal{"A display rewarded", "onShowAd shop ARewarded",
                                "onAdComplete shop ARewardedComplete", "onComplete"}));

    journal.clear();
    // The caller passes no completion, yet shown can still be called, because the mediation hands
    // the bridge a completion of its own. That one raises onAdComplete and then has nothing more
    // to run.
    AdBridge::ShowStaticInterstitial("", {});
    bridge.shown();
    Run(0.2);
    EXPECT_EQ(journal,
              (Journal{"A display static", "onShowAd  AInterstitial", "onAdComplete  AInterstitialComplete"}))
        << "no completion to run";
}

TEST_F(AdBridgeTest, EachBridgeAsksForWhatIsNotReadyOnItsFirstFrameAndEveryFifteenSeconds) {
    // Asked whether or not the kind is supported.
    FakeBridge& bridge = AddFake("A", {.staticAd = kReadyButUnsupported});
    Frame();
    // The static advert counts as ready although it is unsupported, so it is not asked for. The
    // other two are neither ready nor supported and are asked for all the same.
    EXPECT_EQ(bridge.requests, (Journal{"video", "rewarded"}));
    // 14.9 s after the first frame the second check is still to come; another 0.2 s passes the 15
    // s mark.
    Run(14.9);
    EXPECT_EQ(bridge.requests.size(), 2u);
    Run(0.2);
    EXPECT_EQ(bridge.requests, (Journal{"video", "rewarded", "video", "rewarded"}));

    // The assignment replaces the whole stock, so the static advert is no longer ready. The third
    // check therefore adds "static" and "video" to the list and leaves out "rewarded".
    bridge.stock = {.rewarded = kReady};
    Run(15);
    EXPECT_EQ(bridge.requests, (Journal{"video", "rewarded", "video", "rewarded", "static", "video"}));
}

TEST_F(AdBridgeTest, ADestroyedBridgeLeavesTheMediation) {
    FakeBridge& bridge = AddFake("A", {.rewarded = kReady});
    // AddFake has already listed this bridge, so this is a second registration of the same one.
    AdBridge::AddBridge(bridge);
    EXPECT_EQ(AdBridge::bridges.size(), 1u) << "listed once";

    // The reference is dead after this line. The bridge has to leave the list by itself, as the
    // test makes no call to AdBridge for it.
    bridge.GetNode().RemoveComponent(bridge);
    EXPECT_TRUE(AdBridge::bridges.empty());
    EXPECT_FALSE(AdBridge::IsRewardedVideoSupported());
    // An empty list makes the show return without an event or a warning. That differs from a list
    // whose bridges have nothing ready, which raises "None" and warns.
    AdBridge::ShowRewardedVideo("", Note("onComplete"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AdBridgeTest, TheBaseBridgeSupportsNothingAndRefusesToDisplay) {
    // The bridge is not handed to AddBridge, because the test calls it directly and not through
    // the walk.
    auto& base = AdBridge::Instance().GetNode().AddComponent<AdBridgeBase>();
    EXPECT_EQ(base.bridgeName(), "");
    EXPECT_EQ(base.requestInterval(), 15.f);
    EXPECT_FALSE(base.IsStaticInterstitialSupported() || base.IsVideoInterstitialSupported() ||
                 base.IsRewardedVideoSupported());
    EXPECT_FALSE(base.IsStaticInterstitialReady() || base.IsVideoInterstitialReady() ||
                 base.IsRewardedVideoReady());

    base.DisplayStaticInterstitial(Note("onComplete"));
    base.DisplayVideoInterstitial(Note("onComplete"));
    base.DisplayRewardedVideo(Note("onComplete"));
    // Half a second gives a wrongly kept completion time to run. Each of the three refusals drops
    // its completion and logs one error.
    Run(0.5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    for (const char* kind : {"static interstitial: not supported", "video interstitial: not supported",
                             "rewarded video: not supported"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, kind)) << kind;
    // The base bridge's name is empty, so the error identifies it by its type.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(AdBridgeBase)"));
}
