/*
 * Checks the classes that carry out page changes: slides, pop-up scaling and the animated switch
 * that plays the elements of both pages. They are called directly with two pages, so no address or
 * history is involved. Each test starts a transition, advances simulated time to points within and
 * after it, and checks visibility, transforms and the enter and exit messages. Listener collects
 * those messages in one static list, cleared before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/MyPage.h"
#include "ui/MyPagePopuper.h"
#include "ui/MyPageSwitcher.h"
#include "ui/MyPageSwitcherAnimate.h"
#include "ui/PageAnimations.h"

using engine::Node;
using engine::Vec3;

namespace {

// Notes "OnEnter" and "OnExit" with the page's name.
struct Listener : engine::Component {
    static inline std::vector<std::string> heard;
    Listener() {
        HandleMessage<&Listener::OnEnter>("OnEnter");
        HandleMessage<&Listener::OnExit>("OnExit");
    }
    void OnEnter() { heard.push_back(GetNode().Name() + ".OnEnter"); }
    void OnExit() { heard.push_back(GetNode().Name() + ".OnExit"); }
};

struct PageTransitionsTest : testing::Test {
    engine::Scene scene;
    // The members below build on each other in order of declaration: the root node must exist
    // before the page members are initialised, as Page creates its nodes under it.
    Node* rootNode = scene.CreateNode("Root");
    MyPage& rootPage = rootNode->AddComponent<MyPage>();
    MyPage& oldPage = Page("Old", true);
    MyPage& newPage = Page("New", false);

    // The pages are created during construction, so clearing here also drops anything heard while
    // they were set up.
    void SetUp() override { Listener::heard.clear(); }
    MyPage& Page(const std::string& name, bool active) {
        Node* node = rootNode->CreateChild(name);
        node->AddComponent<Listener>();
        node->SetActive(active);
        return node->AddComponent<MyPage>();
    }
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(PageTransitionsTest, AutoAndUnknownValuesLeaveThePagesAlone) {
    // Each call accepts only its own values: SlideInDown works for SlideIn but is ignored by
    // Switch, as ScaleIn is by Popdown. An ignored value neither shows or hides a page nor sends a
    // message.
    for (auto type : {SwitchTransitionType::Auto, SwitchTransitionType::SlideInDown}) {
        MyPageSwitcher::Switch(&oldPage, &newPage, type);
        MyPageSwitcher::SlideIn(&newPage, SwitchTransitionType::Auto);
    }
    MyPagePopuper::Popup(&newPage, PopupTransitionType::Auto);
    MyPagePopuper::Popdown(&oldPage, PopupTransitionType::ScaleIn);
    scene.RunFor(0.3);
    EXPECT_TRUE(oldPage.GetNode().ActiveSelf());
    EXPECT_FALSE(newPage.GetNode().ActiveSelf());
    EXPECT_TRUE(Listener::heard.empty());
}

TEST_F(PageTransitionsTest, SlideInRightKeepsTheOldPageUntilTheSlideEnds) {
    MyPageSwitcher::Switch(&oldPage, &newPage, SwitchTransitionType::SlideInRight);
    // The new page starts one screen width to the right and is entered at once; the old one stays
    // visible beneath until the slide is over, and only then exits.
    EXPECT_EQ(newPage.GetNode().LocalPosition(), (Vec3{720, 0, 0}));
    EXPECT_EQ(Listener::heard, Heard{"New.OnEnter"});
    scene.RunFor(0.15);
    EXPECT_TRUE(oldPage.GetNode().ActiveSelf());
    scene.RunFor(0.1);
    EXPECT_FALSE(oldPage.GetNode().ActiveSelf());
    EXPECT_EQ(newPage.GetNode().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Listener::heard, (Heard{"New.OnEnter", "Old.OnExit"}));
}

TEST_F(PageTransitionsTest, ALaterSlideReplacesTheEarlierWithoutItsCompletion) {
    MyPageSwitcher::SlideOut(&oldPage, SwitchTransitionType::SlideOutDown);
    scene.RunFor(0.1);
    // The slide out is cut off after 0.1 s. Its completion would hide the page and send OnExit, so
    // replacing it has to drop that step, or the page would vanish after sliding back in.
    MyPageSwitcher::SlideIn(&oldPage, SwitchTransitionType::SlideInDown);
    scene.RunFor(0.5);
    EXPECT_TRUE(oldPage.GetNode().ActiveSelf());
    EXPECT_EQ(oldPage.GetNode().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Listener::heard, Heard{"Old.OnEnter"});
}

TEST_F(PageTransitionsTest, PopupsScaleInAndOutAndHearNothing) {
    MyPagePopuper::Popup(&newPage, PopupTransitionType::ScaleIn);
    // The scale starts just above zero and reaches one within 0.25 s.
    EXPECT_EQ(newPage.GetNode().LocalScale(), (Vec3{0.01f, 0.01f, 0.01f}));
    scene.RunFor(0.25);
    EXPECT_EQ(newPage.GetNode().LocalScale(), Vec3::One());

    MyPagePopuper::Popdown(&newPage, PopupTransitionType::ScaleOut);
    scene.RunFor(0.1);
    EXPECT_TRUE(newPage.GetNode().ActiveSelf());
    scene.RunFor(0.15);
    EXPECT_FALSE(newPage.GetNode().ActiveSelf());

    MyPagePopuper::Popup(&newPage, PopupTransitionType::None);
    // Showing the page with None does not restore its scale: it is still at about 0.01, where the
    // ScaleOut ended.
    EXPECT_NEAR(newPage.GetNode().LocalScale().x, 0.01f, 1e-6f);
    EXPECT_TRUE(Listener::heard.empty());
}

TEST_F(PageTransitionsTest, AnAnimatedSwitchWithoutAnOldPageActsAtOnce) {
    int actions = 0;
    // With no old page there is nothing to play out, and the new page has no elements, so the page
    // is shown and the action run before the call returns.
    MyPageSwitcherAnimate::Switch(
        nullptr, &newPage, [&] { ++actions; }, SwitcherAnimateType::Animate);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(newPage.GetNode().ActiveSelf());
    EXPECT_EQ(Listener::heard, Heard{"New.OnEnter"});
}

// The old page plays out in descending index order, 0.2 s apart, for 0.1 s each: the drop (index 1) over
// 0–0.1 s, the scale (index 0) over 0.2–0.3 s. Then the pages change and the new one plays in, ascending:
// the slide (index 0) over 0.3–0.4 s, the fold (index 2) over 0.5–0.6 s, when its input comes back.
TEST_F(PageTransitionsTest, AnAnimatedSwitchPlaysTheElementsInTurnAroundTheChangeOfPages) {
    auto element = [](MyPage& page, const char* name, Vec3 at) -> Node& {
        Node* node = page.GetNode().CreateChild(name);
        node->SetLocalPosition(at);
        // The size sets how far the elements travel: the drop ends at -(640 + 100) = -740, and the
        // slide starts one width to the left of its rest, at -100 - 200 = -300.
        auto& widget = node->AddComponent<engine::Widget>();
        widget.width = 200;
        widget.height = 100;
        return *node;
    };
    Node& scaled = element(oldPage, "Scaled", {0, 200, 0});
    scaled.AddComponent<ScaleAnimation>().index = 0;
    Node& dropped = element(oldPage, "Dropped", {0, -200, 0});
    dropped.AddComponent<DropAnimation>().index = 1;
    Node& slid = element(newPage, "Slid", {});
    auto& slide = slid.AddComponent<SlideAnimation>();
    slide.noAnchorPosition = {-100, 300};  // where it rests on a design-sized screen
    Node& folded = element(newPage, "Folded", {});
    folded.AddComponent<CrushHAnimation>().index = 2;
    auto& foldedInput = folded.AddComponent<engine::BoxCollider2D>();

    std::vector<std::string> actions;
    MyPageSwitcherAnimate::Switch(
        &oldPage, &newPage, [&] { actions.push_back("action"); }, SwitcherAnimateType::Animate);
    // The checks fall in the middle of the 0.1 s slots, so small rounding in the summed frame
    // times cannot move one across a boundary.
    scene.RunFor(0.05);
    EXPECT_LT(dropped.LocalPosition().y, -200);
    EXPECT_GT(dropped.LocalPosition().y, -740);
    EXPECT_EQ(scaled.LocalScale(), Vec3::One());
    scene.RunFor(0.1);                                 // 0.15 s
    EXPECT_FLOAT_EQ(dropped.LocalPosition().y, -740);  // half the screen and its own height below the centre
    EXPECT_EQ(scaled.LocalScale(), Vec3::One());
    scene.RunFor(0.1);  // 0.25 s
    EXPECT_GT(scaled.LocalScale().x, 0);
    EXPECT_LT(scaled.LocalScale().x, 1);
    // Messages and action wait for the last element of the old page, even though the first has
    // long finished.
    EXPECT_TRUE(Listener::heard.empty());
    EXPECT_TRUE(actions.empty());

    scene.RunFor(0.1);  // 0.35 s
    // The old page is hidden and told to exit before the new one enters, so the two are not shown
    // together as in a slide.
    EXPECT_EQ(Listener::heard, (Heard{"Old.OnExit", "New.OnEnter"}));
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_FALSE(oldPage.GetNode().ActiveSelf());
    EXPECT_GT(slid.LocalPosition().x, -300);  // slides in from its own width to the left
    EXPECT_LT(slid.LocalPosition().x, -100);
    EXPECT_FLOAT_EQ(slid.LocalPosition().y, 300);
    // The fold is held at 90 degrees from the start of the play, although its turn comes 0.2 s
    // later; otherwise it would be seen open before folding out.
    EXPECT_NEAR(folded.LocalEulerAngles().x, 90, 1e-3f);
    EXPECT_FALSE(foldedInput.Enabled());

    scene.RunFor(0.1);  // 0.45 s
    EXPECT_EQ(slid.LocalPosition(), (Vec3{-100, 300, 0}));
    EXPECT_NEAR(folded.LocalEulerAngles().x, 90, 1e-3f);
    scene.RunFor(0.1);  // 0.55 s
    EXPECT_GT(folded.LocalEulerAngles().x, 1);
    EXPECT_LT(folded.LocalEulerAngles().x, 89);
    EXPECT_FALSE(foldedInput.Enabled());
    scene.RunFor(0.1);  // 0.65 s
    EXPECT_NEAR(folded.LocalEulerAngles().x, 0, 1e-3f);
    // Input returns only when the last element has finished, and the end of the play adds no
    // further message or action.
    EXPECT_TRUE(foldedInput.Enabled());
    EXPECT_EQ(Listener::heard.size(), 2u);
    EXPECT_EQ(actions.size(), 1u);
}
