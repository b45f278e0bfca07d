// The home page: what its first activation readies (once), the mode buttons' timing against the animated
// switch, the round buttons' pages, and the stage cells it warms for the stage list.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "content/GameData.h"
#include "content/PlayerData.h"
#include "content/PrefsKey.h"
#include "core/board/FillGrid.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/time/Application.h"
#include "engine/ui/Button.h"
#include "screens/home/HomePage.h"
#include "tests/screens/home/HomeTest.h"
#include "ui/MyPage.h"
#include "ui/NodePool.h"
#include "ui/PageBuilder.h"

namespace {

using engine::Application;
using engine::LogLevel;
using engine::Node;
using hometest::ListPageStub;

// Waiting this long after a tap lets the test check the state after the switch, whatever the exact
// length of the animation.
constexpr double kSwitchSeconds = 3;  // an animated switch to a slow list page has ended within this
// One frame at 60 frames a second, the slack given to events that can only happen on a frame.
constexpr double kFrame = 1.0 / 60;

// The counter is static because the cells are copied from a template, so one number covers the
// wakings of all copies. It outlives a test, so a test that reads it sets it to zero first.
struct StageCellStub : engine::Component {
    static inline int woken = 0;

protected:
    void Awake() override { ++woken; }
};

// Counts the URL messages its own node receives, so a page built with it shows whether it was
// asked for its address.
struct UrlStub : engine::Component {
    UrlStub() { HandleMessage<&UrlStub::URL>("URL"); }
    void URL() { ++asked; }
    int asked = 0;
};

struct HomePageTest : hometest::HomeTest {
    Node* Page(std::string_view name) const { return rootPage->GetNode().FindChild(name); }
    HomePage& OpenHome() {
        rootPage->SwitchTo("HomePage");
        Frame();
        return *Page("HomePage")->GetComponent<HomePage>();
    }
    // Walks down from every top-level node of the scene, not just the root page, so cells parked
    // outside any page are counted too.
    std::size_t CountNamed(std::string_view name) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < scene.TopLevelCount(); ++i)
            count += CountBelow(*scene.TopLevelAt(i), name);
        return count;
    }

private:
    static std::size_t CountBelow(const Node& node, std::string_view name) {
        std::size_t count = node.Name() == name ? 1 : 0;
        for (std::size_t i = 0; i < node.ChildCount(); ++i) count += CountBelow(*node.GetChild(i), name);
        return count;
    }
};

}  // namespace

TEST_F(HomePageTest, ItsFirstActivationReadiesTheGameOnce) {
    // The save has to be in the store before the page opens, because the first activation is what
    // reads it.
    engine::Prefs().SetString(PrefsKey::PLAYER_DATA, R"({"crystal":77})");
    HomePage& home = OpenHome();
    EXPECT_EQ(PlayerData::Instance().Crystal(), 77) << "the player data is loaded";
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_TRUE(Application::KeepScreenOn());
    EXPECT_FALSE(home.shop_btn->GetComponent<engine::Button>()->isEnabled());
    EXPECT_FALSE(FillGrid::maps.empty()) << "the board maps are loaded";
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "no stage cells warmed")) << "no stage list template here";

    // Shown again later, it does none of it again.
    Application::SetTargetFrameRate(0);
    // Both wishes now differ from what the first activation set (60 and true), so a repeated setup
    // would show.
    Application::SetKeepScreenOn(false);
    // A second load would turn the 77 crystals into 5.
    engine::Prefs().SetString(PrefsKey::PLAYER_DATA, R"({"crystal":5})");
    // Home has to give way to another page first; only then does opening it again activate it a
    // second time.
    rootPage->GetNode().CreateChild("Elsewhere")->AddComponent<MyPage>();
    rootPage->SwitchTo("Elsewhere");
    Frame();
    OpenHome();
    EXPECT_EQ(PlayerData::Instance().Crystal(), 77);
    EXPECT_EQ(Application::TargetFrameRate(), 0);
    EXPECT_FALSE(Application::KeepScreenOn());
}

// The list pages take over a second to play in; FRAME_OTHER comes 0.3 s after the press all the same.
TEST_F(HomePageTest, TheModeButtonsPostFrameOtherAFixedTimeAfterThePressHoweverLongTheSwitchTakes) {
    struct Case {
        // A pointer to member lets the table name the buttons before any HomePage exists; it is
        // resolved against the opened page in the loop.
        engine::Ref<Node> HomePage::*button;
        const char* list;
    };
    const Case cases[] = {{&HomePage::play_btn, "StageView"}, {&HomePage::challenge_btn, "ChallengeView"}};
    for (const Case& c : cases) hometest::RegisterSlowListPage(c.list);
    Record({NotificationID::FRAME_OTHER});
    HomePage& home = OpenHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Recorded times pile up over both cases, so each case checks for one more than it started
        // with.
        const std::size_t before = Posted(NotificationID::FRAME_OTHER).size();
        const double pressed = Tap(*(home.*c.button));
        // The press time is read before the clock steps and the post falls on a frame, so it may
        // come up to one frame late: between 0.3 and about 0.317 s. The 1e-9 below absorbs
        // floating-point rounding.
        Run(0.3 + kFrame);
        const auto posted = Posted(NotificationID::FRAME_OTHER);
        ASSERT_EQ(posted.size(), before + 1);
        EXPECT_GE(posted.back() - pressed, 0.3 - 1e-9);
        EXPECT_LE(posted.back() - pressed, 0.3 + kFrame + 1e-9);
        auto& list = *Page(c.list)->GetComponent<ListPageStub>();
        EXPECT_EQ(list.refreshes, 0) << "the switch is still playing";

        Run(kSwitchSeconds);
        EXPECT_EQ(list.refreshes, 1);
        EXPECT_EQ(&rootPage->currentPage->GetNode(), Page(c.list));
        // The end of the switch must not post the notification a second time.
        EXPECT_EQ(Posted(NotificationID::FRAME_OTHER).size(), before + 1);
        // Returns to the home page, whose other button the next case taps.
        rootPage->SwitchBackAnimate();
        Run(kSwitchSeconds);
    }
}

TEST_F(HomePageTest, TheRoundButtonsOpenTheSharePageAndTheSettingsPage) {
    engine::TemplateLibrary::Register("SharePage", [](Node& page) {
        page.AddComponent<MyPage>();
        page.AddComponent<UrlStub>();
    });
    engine::TemplateLibrary::Register("SettingsPage", [](Node& page) { page.AddComponent<MyPage>(); });
    HomePage& home = OpenHome();

    Tap(*home.share_btn);
    Run(1);
    ASSERT_TRUE(rootPage->currentPopup);
    EXPECT_EQ(&rootPage->currentPopup->GetNode(), Page("SharePage"));
    EXPECT_EQ(Page("SharePage")->GetComponent<UrlStub>()->asked, 1);
    // Closes the share popup, so that the popup checked next can only come from the settings
    // button.
    rootPage->SlideOut();
    Run(1);

    Tap(*home.settings_btn);
    Run(1);
    ASSERT_TRUE(rootPage->currentPopup);
    EXPECT_EQ(&rootPage->currentPopup->GetNode(), Page("SettingsPage"));
}

// The copies must not sit under the template (the page made from it would carry them as stray cells) and
// must not wake before the list takes them; then they serve the list without a single new copy.
TEST_F(HomePageTest, WarmedStageCellsWaitAsleepOutsideTheStageListTemplateUntilTheListTakesThem) {
    // Registered before home opens, since home makes its copies from this template during
    // activation.
    engine::TemplateLibrary::Register("StageView", [](Node& page) {
        page.AddComponent<MyPage>();
        Node& scrollview = PageBuilder::Child(page, "scrollview", 0, 0);
        PageBuilder::Child(scrollview, "StageCell", 0, 0).AddComponent<StageCellStub>();
    });
    StageCellStub::woken = 0;
    // One less than the number of stages, because the page made from the template brings a cell of
    // its own: 11 stages need 10 copies.
    const int warmed = GameData::Instance().stageNum() - 1;
    ASSERT_GT(warmed, 0);

    OpenHome();
    EXPECT_EQ(StageCellStub::woken, 0);
    // The one beyond the copies is the cell the template itself holds.
    EXPECT_EQ(CountNamed("StageCell"), static_cast<std::size_t>(warmed) + 1);
    // Still a single cell under the template, so the copies were parked elsewhere.
    EXPECT_EQ(engine::TemplateLibrary::Load("StageView")->FindChild("scrollview")->ChildCount(), 1u);

    rootPage->SwitchTo("StageView");
    Frame();
    Node& scrollview = *Page("StageView")->FindChild("scrollview");
    ASSERT_EQ(scrollview.ChildCount(), 1u);
    Node& ownCell = *scrollview.GetChild(0);
    // Taken after the page is built, so it already includes the page's own cell; from here on the
    // number may not grow.
    const std::size_t cells = CountNamed("StageCell");
    // Asks for exactly as many cells as were warmed. One that had to be newly made would raise the
    // count checked below.
    for (int i = 0; i < warmed; ++i) ASSERT_TRUE(NodePool::Instantiate(ownCell, &scrollview, {}));
    EXPECT_EQ(CountNamed("StageCell"), cells) << "every cell came from the pool";
    EXPECT_EQ(scrollview.ChildCount(), static_cast<std::size_t>(warmed) + 1);
    // The warmed cells woke when the list took them, and the page's own cell woke with its page.
    EXPECT_EQ(StageCellStub::woken, warmed + 1);
}
