#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "ui/MyPage.h"
#include "ui/MyPagePopuper.h"
#include "ui/MyPageSwitcher.h"
#include "ui/MyPageSwitcherAnimate.h"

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
    Node* rootNode = scene.CreateNode("Root");
    MyPage& rootPage = rootNode->AddComponent<MyPage>();
    MyPage& oldPage = Page("Old", true);
    MyPage& newPage = Page("New", false);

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
    MyPageSwitcher::SlideIn(&oldPage, SwitchTransitionType::SlideInDown);
    scene.RunFor(0.5);
    EXPECT_TRUE(oldPage.GetNode().ActiveSelf());
    EXPECT_EQ(oldPage.GetNode().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Listener::heard, Heard{"Old.OnEnter"});
}

TEST_F(PageTransitionsTest, PopupsScaleInAndOutAndHearNothing) {
    MyPagePopuper::Popup(&newPage, PopupTransitionType::ScaleIn);
    EXPECT_EQ(newPage.GetNode().LocalScale(), (Vec3{0.01f, 0.01f, 0.01f}));
    scene.RunFor(0.25);
    EXPECT_EQ(newPage.GetNode().LocalScale(), Vec3::One());

    MyPagePopuper::Popdown(&newPage, PopupTransitionType::ScaleOut);
    scene.RunFor(0.1);
    EXPECT_TRUE(newPage.GetNode().ActiveSelf());
    scene.RunFor(0.15);
    EXPECT_FALSE(newPage.GetNode().ActiveSelf());

    MyPagePopuper::Popup(&newPage, PopupTransitionType::None);
    EXPECT_NEAR(newPage.GetNode().LocalScale().x, 0.01f, 1e-6f);
    EXPECT_TRUE(Listener::heard.empty());
}

TEST_F(PageTransitionsTest, AnAnimatedSwitchWithoutAnOldPageActsAtOnce) {
    int actions = 0;
    MyPageSwitcherAnimate::Switch(nullptr, &newPage, [&] { ++actions; }, SwitcherAnimateType::Animate);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(newPage.GetNode().ActiveSelf());
    EXPECT_EQ(Listener::heard, Heard{"New.OnEnter"});
}
