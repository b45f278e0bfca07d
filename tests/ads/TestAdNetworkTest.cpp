/*
 * Drives the desktop's test adverts through simulated time and mouse events, first on the plug-in
 * itself, then through the mediation. The fixture installs a fresh plug-in before it adds its
 * button to the page, and the tests read the card's nodes from the scene by path. Reported results
 * gather in one vector, which the first test clears only between some stages, so an expected list
 * can span two shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdBridge.h"
#include "ads/AdSetting.h"
#include "engine/automation/NodePath.h"
#include "engine/platform/TestAdvertCard.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "tests/support/GameTest.h"
#include "ui/PageBuilder.h"

using engine::LogLevel;
using engine::Node;
using engine::platform::TestAdvertCard;
using engine::platform::UnityAdsPlugin;
using ShowResult = UnityAdsPlugin::ShowResult;
using Results = std::vector<ShowResult>;

namespace {

UnityAdsPlugin& FreshDesktopPlugin() {
    UnityAdsPlugin::Install(nullptr);
    return UnityAdsPlugin::Current();
}

// The desktop's own plug-in, fresh, over a page with a button of its own under the advert.
class TestAdNetworkTest : public gametest::GameTest {
protected:
    TestAdNetworkTest() {
        engine::Settings<AdSetting>::ResetForTests();
        AdBridge::ResetForTests();
        PageBuilder::ButtonNode(rootPage->GetNode(), "page_btn", "btn_primary", 0, -560, 300, 100)
            .onClick.Add([this] { ++pageClicks; });
    }
    ~TestAdNetworkTest() override {
        AdBridge::ResetForTests();
        engine::Settings<AdSetting>::ResetForTests();
        UnityAdsPlugin::Install(nullptr);
    }

    void Tap(engine::Vec3 world) {
        // Press and release go in separate frames, as the two events of one click.
        Frame({Mouse(engine::PointerEvent::Kind::Down, world)});
        Frame({Mouse(engine::PointerEvent::Kind::Up, world)});
    }
    void TapClose() { Tap(Find("TestAdvert/card/close_btn").WorldPosition()); }
    Node& Find(const std::string& path) {
        std::string error;
        Node* node = engine::NodePath::Find(scene, "UI Root/" + path, error);
        EXPECT_NE(node, nullptr) << error;
        // uiRoot keeps the reference valid after a failed search; the test is already marked as
        // failed by then.
        return node ? *node : *uiRoot;
    }
    std::string Countdown() {
        return Find("TestAdvert/card/screen/countdown").GetComponent<engine::Label>()->text();
    }
    // The card has to exist, shown or hidden: for a missing node Find fails the test instead of
    // this giving a plain false.
    bool AdvertShown() { return Find("TestAdvert").ActiveInHierarchy(); }

    UnityAdsPlugin& network = FreshDesktopPlugin();
    Results results;
    UnityAdsPlugin::ResultCallback record = [this](ShowResult result) { results.push_back(result); };
    int pageClicks = 0;
};

}  // namespace

TEST_F(TestAdNetworkTest, ShowsACountdownCardThatReportsHowItWasClosedAndLoadsAgain) {
    EXPECT_TRUE(network.IsSupported());
    network.Show("rewardedVideo", record);
    EXPECT_EQ(results, Results{ShowResult::Failed}) << "not initialised";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot show placement \"rewardedVideo\": not initialised"));

    network.Initialize("4721092", true);
    EXPECT_TRUE(network.IsInitialized()) << "at once, before anything loaded";
    // Loading has to end between 0.9 and 1.1 s after Initialize.
    Run(0.9);
    EXPECT_FALSE(network.IsReady() || network.IsReady("rewardedVideo"));
    Run(0.2);
    EXPECT_TRUE(network.IsReady() && network.IsReady("rewardedVideo"));

    results.clear();
    network.Show("rewardedVideo", record);
    ASSERT_TRUE(AdvertShown());
    EXPECT_EQ(Find("TestAdvert").GetComponent<engine::Panel>()->depth, TestAdvertCard::kPanelDepth);
    EXPECT_EQ(Find("TestAdvert/card/title").GetComponent<engine::Label>()->text(), "测试广告");
    EXPECT_EQ(Find("TestAdvert/card/close_btn/label").GetComponent<engine::Label>()->text(), "关闭");
    EXPECT_EQ(Countdown(), "5");
    EXPECT_FALSE(network.IsReady() || network.IsReady("rewardedVideo")) << "nothing is ready under the card";
    network.Show(record);
    EXPECT_EQ(results, Results{ShowResult::Failed}) << "one card at a time";

    results.clear();
    // With 1.5 of the 5 s gone, 3.5 s are left and the label shows 4, so it rounds up.
    Run(1.5);
    EXPECT_EQ(Countdown(), "4");
    // The spot of page_btn, which would count this tap if the card let it through.
    Tap({0, -560, 0});
    EXPECT_EQ(pageClicks, 0) << "the veil takes the taps";
    EXPECT_TRUE(results.empty());
    TapClose();
    EXPECT_EQ(results, Results{ShowResult::Skipped});
    EXPECT_FALSE(AdvertShown());

    Run(1.8);
    EXPECT_FALSE(network.IsReady("rewardedVideo")) << "the placement shown loads again";
    EXPECT_TRUE(network.IsReady()) << "the others are ready";
    Run(0.2);
    EXPECT_TRUE(network.IsReady("rewardedVideo"));

    network.Show(record);
    EXPECT_EQ(Countdown(), "5") << "a fresh countdown";
    // Just past the 5 s countdown. The one result in the list is still the Skipped of the first
    // card, which shows that running out reports nothing by itself.
    Run(5.05);
    EXPECT_EQ(Countdown(), TestAdvertCard::kWatchedText);
    EXPECT_TRUE(results.size() == 1) << "the card waits to be closed";
    TapClose();
    EXPECT_EQ(results, (Results{ShowResult::Skipped, ShowResult::Finished}));
    Tap({0, -560, 0});
    EXPECT_EQ(pageClicks, 1) << "the game has its taps back";
}

// What the desktop does with the shipped settings: a rewarded video watched to the end completes.
TEST_F(TestAdNetworkTest, TheMediationOnTheDesktopShowsTestAdvertsForRewards) {
    AdBridge::Instance().init("UnityAds,ToutiaoAd,QQAd");
    // Longer than the 1.1 s within which the first test sees the placements become ready.
    Run(1.2);
    ASSERT_TRUE(AdBridge::isRewardedVideoReady());
    int rewards = 0;
    AdBridge::ShowRewardedVideo("", [&rewards] { ++rewards; });
    ASSERT_TRUE(AdvertShown());
    EXPECT_FALSE(AdBridge::isRewardedVideoReady());
    Run(5.05);
    TapClose();
    // The mediation finishes a completion about 0.1 s after it gets it, so the reward is counted
    // only after this.
    Run(0.2);
    EXPECT_EQ(rewards, 1);
    // Also covers the bridges for the other two names, which must stay quiet on the desktop.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}
