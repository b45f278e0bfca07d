// The desktop's Unity Ads plug-in: test adverts on a card over the game, on the game clock.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/automation/NodePath.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/io/LogCapture.h"
#include "engine/platform/TestAdvertCard.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"

namespace {

using engine::LogLevel;
using engine::Node;
using engine::platform::TestAdvertCard;
using engine::platform::UnityAdsPlugin;
using ShowResult = UnityAdsPlugin::ShowResult;
using Results = std::vector<ShowResult>;

// Installing null drops whatever plug-in was there, so Current gives the desktop's own again, with
// no start or loaded placement left from an earlier test.
UnityAdsPlugin& FreshDesktopPlugin() {
    UnityAdsPlugin::Install(nullptr);
    return UnityAdsPlugin::Current();
}

// The desktop's own plug-in, fresh, over a 720×1280 screen whose page has a button of its own under the
// advert; frames of 1/60 s with the pointer routed as the game loop does.
class TestAdNetworkTest : public testing::Test {
protected:
    // The member initialisers have already made the scene, the root node and the fresh plug-in by
    // the time this body runs.
    TestAdNetworkTest() {
        engine::Input::Reset();
        engine::EventRouter::Reset();
        engine::Screen::SetSize(720, 1280);
        uiRoot->AddComponent<engine::Camera>();
        uiRoot->AddComponent<engine::UIRoot>();
        Node& page = *uiRoot->CreateChild("Pages");
        page.AddComponent<engine::Panel>();
        Node& button = *page.CreateChild("page_btn");
        // The tests tap this very spot, {0, -560}, to find out whether the page or the advert gets
        // the pointer.
        button.SetLocalPosition({0, -560, 0});
        auto& sprite = button.AddComponent<engine::Sprite>();
        sprite.spriteName = "btn_primary";
        sprite.width = 300;
        sprite.height = 100;
        button.AddComponent<engine::BoxCollider2D>().size = {300, 100, 0};
        button.AddComponent<engine::Button>().onClick.Add([this] { ++pageClicks; });
    }
    ~TestAdNetworkTest() override {
        // The plug-in, the input and the router are shared by the whole process, so they are put
        // back here. The scene is still alive at this point, as members go after the body.
        UnityAdsPlugin::Install(nullptr);
        engine::Input::Reset();
        engine::EventRouter::Reset();
    }

    void Frame(std::initializer_list<engine::PointerEvent> events = {}) {
        // The order is that of a game frame: events are fed in, routed to the nodes, and then the
        // scene's clock moves on by 1/60 s.
        engine::Input::BeginFrame();
        for (const auto& event : events) engine::Input::Feed(event);
        engine::EventRouter::Process(scene);
        scene.Step(1.0 / 60.0);
    }
    void Run(double seconds) {
        // The tiny slack absorbs rounding in the summed frame times: 0.9 s is 54 frames, and a sum
        // a hair short of 0.9 would otherwise run a 55th.
        const double end = scene.GetClock().UnscaledTime() + seconds - 1e-9;
        while (scene.GetClock().UnscaledTime() < end) Frame();
    }
    static engine::PointerEvent Mouse(engine::PointerEvent::Kind kind, engine::Vec3 world) {
        return {.kind = kind,
                .device = engine::PointerEvent::Device::Mouse,
                .position = engine::Camera::Main()->WorldToScreen(world)};
    }
    void Tap(engine::Vec3 world) {
        // Press and release come in separate frames, so one tap also moves the clock on by 2/60 s.
        Frame({Mouse(engine::PointerEvent::Kind::Down, world)});
        Frame({Mouse(engine::PointerEvent::Kind::Up, world)});
    }
    void TapClose() { Tap(Find("TestAdvert/card/close_btn").WorldPosition()); }
    Node& Find(const std::string& path) {
        std::string error;
        // Paths are given below "UI Root". A failed lookup marks the test failed and hands back
        // the root, so that callers have a node to go on with.
        Node* node = engine::NodePath::Find(scene, "UI Root/" + path, error);
        EXPECT_NE(node, nullptr) << error;
        return node ? *node : *uiRoot;
    }
    std::string Countdown() {
        return Find("TestAdvert/card/screen/countdown").GetComponent<engine::Label>()->text();
    }
    // Find fails the test if the node does not exist, so a closed card has to be inactive rather
    // than gone.
    bool AdvertShown() { return Find("TestAdvert").ActiveInHierarchy(); }

    engine::LogCapture log;
    engine::Scene scene;
    // Declared after scene, which makes and owns the node; swapping the two would use the scene
    // before it is built.
    Node* uiRoot = scene.CreateNode("UI Root");
    UnityAdsPlugin& network = FreshDesktopPlugin();
    Results results;
    UnityAdsPlugin::ResultCallback record = [this](ShowResult result) { results.push_back(result); };
    int pageClicks = 0;
};

}  // namespace

TEST_F(TestAdNetworkTest, ShowsACountdownCardThatReportsHowItWasClosedAndLoadsAgain) {
    EXPECT_TRUE(network.IsSupported());
    // The refusal comes back through the callback within the call itself, with no frame run in
    // between.
    network.Show("rewardedVideo", record);
    EXPECT_EQ(results, Results{ShowResult::Failed}) << "not initialised";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot show placement \"rewardedVideo\": not initialised"));

    network.Initialize("4721092", true);
    EXPECT_TRUE(network.IsInitialized()) << "at once, before anything loaded";
    // Loading is timed by the game clock: not done after 0.9 s, done after 1.1 s.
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
    // 1.5 s of the five are gone and 3.5 remain, which the card shows rounded up as 4.
    Run(1.5);
    EXPECT_EQ(Countdown(), "4");
    Tap({0, -560, 0});
    EXPECT_EQ(pageClicks, 0) << "the veil takes the taps";
    EXPECT_TRUE(results.empty());
    // Closed with time still on the countdown, so the result is Skipped and not Finished.
    TapClose();
    EXPECT_EQ(results, Results{ShowResult::Skipped});
    EXPECT_FALSE(AdvertShown());

    // Reloading is bracketed like the first load: still going 1.8 s after the close, done by 2 s.
    Run(1.8);
    EXPECT_FALSE(network.IsReady("rewardedVideo")) << "the placement shown loads again";
    EXPECT_TRUE(network.IsReady()) << "the others are ready";
    Run(0.2);
    EXPECT_TRUE(network.IsReady("rewardedVideo"));

    network.Show(record);
    EXPECT_EQ(Countdown(), "5") << "a fresh countdown";
    // Slightly more than the five seconds, so that the countdown has surely run out.
    Run(5.05);
    EXPECT_EQ(Countdown(), TestAdvertCard::kWatchedText);
    // The one entry is the Skipped from before, as the list was not cleared; Finished joins it
    // when the card is closed.
    EXPECT_TRUE(results.size() == 1) << "the card waits to be closed";
    TapClose();
    EXPECT_EQ(results, (Results{ShowResult::Skipped, ShowResult::Finished}));
    Tap({0, -560, 0});
    EXPECT_EQ(pageClicks, 1) << "the game has its taps back";
}
