// The command button, driven by pointer input (Input::Feed, the EventRouter, a scene step) on a
// hand-driven clock.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventRouter.h"
#include "ui/MyButton.h"
#include "ui/MyPage.h"

using engine::Node;
using Kind = engine::PointerEvent::Kind;

namespace {

constexpr double kFrame = 1.0 / 60;

// A 720×1280 screen seen by a camera at the origin: one world unit a pixel. The root page has the
// pages A and B, hidden.
struct MyButtonTest : testing::Test {
    engine::Scene scene;
    Node* rootNode = scene.CreateNode("Root");
    MyPage* rootPage = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::EventRouter::Reset();
        rootNode->AddComponent<engine::Camera>();
        rootPage = &rootNode->AddComponent<MyPage>();
        for (const char* name : {"A", "B"}) Page(*rootNode, name);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::EventRouter::Reset();
    }

    static MyPage& Page(Node& parent, const std::string& name) {
        Node* node = parent.CreateChild(name);
        auto& page = node->AddComponent<MyPage>();
        node->SetActive(false);
        return page;
    }
    MyPage* PageNamed(const std::string& name) const {
        return rootNode->FindChild(name)->GetComponent<MyPage>();
    }
    // A 100×100 button centred at (x, 0) in its parent.
    static MyButton& Button(Node& parent, const std::string& address, float x = 0) {
        Node* node = parent.CreateChild("Button");
        node->SetLocalPosition({x, 0, 0});
        node->AddComponent<engine::BoxCollider2D>();
        auto& button = node->AddComponent<MyButton>();
        button.cmd = address;
        return button;
    }
    void Frame(std::initializer_list<engine::PointerEvent> events = {}) {
        engine::Input::BeginFrame();
        for (const auto& event : events) engine::Input::Feed(event);
        engine::EventRouter::Process(scene);
        scene.Step(kFrame);
    }
    // A mouse event at (x, y) world units from the screen's centre.
    static engine::PointerEvent At(Kind kind, float x = 0, float y = 0) {
        return {kind, engine::PointerEvent::Device::Mouse, 0, {360 + x, 640 - y}};
    }
};

}  // namespace

TEST_F(MyButtonTest, FiresOnceOnTheFrameThePointerGoesDownOverIt) {
    MyButton& button = Button(*rootNode, "A");
    Frame({At(Kind::Down, 200)});  // beside the button
    EXPECT_FALSE(rootPage->currentPage);

    Frame({At(Kind::Down, 30, -20)});
    EXPECT_EQ(rootPage->currentPage.Get(), PageNamed("A"));
    // Held and then released: no further command, even with a new address.
    button.cmd = "B";
    for (int i = 0; i < 5; ++i) Frame();
    Frame({At(Kind::Up, 30, -20)});
    Frame();
    EXPECT_EQ(rootPage->currentPage.Get(), PageNamed("A"));

    Frame({At(Kind::Down)});
    EXPECT_EQ(rootPage->currentPage.Get(), PageNamed("B"));
    EXPECT_EQ(PageNamed("B")->prev.Get(), PageNamed("A"));
}

TEST_F(MyButtonTest, ACoveringAreaTakesThePressAsItDoesForEveryButton) {
    Button(*rootNode, "A");
    Node* cover = rootNode->CreateChild("Cover");  // later in the scene: drawn and hit on top
    cover->AddComponent<engine::BoxCollider2D>().size = {400, 400, 0};
    Frame({At(Kind::Down)});
    EXPECT_FALSE(rootPage->currentPage) << "a dialog's veil keeps a tap from the command button under it";
    cover->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    Frame({At(Kind::Up)});
    Frame({At(Kind::Down)});
    EXPECT_EQ(rootPage->currentPage.Get(), PageNamed("A"));
}

TEST_F(MyButtonTest, AnEmptySwitchAddressChangesNothing) {
    Button(*rootNode, "");
    Frame({At(Kind::Down)});
    EXPECT_FALSE(rootPage->currentPage);
    EXPECT_FALSE(PageNamed("A")->GetNode().ActiveSelf());
    EXPECT_TRUE(rootPage->mycmd.empty());
}

TEST_F(MyButtonTest, WithoutRootCmdTheNearestPageRunsTheCommand) {
    MyPage& a = *PageNamed("A");
    MyPage& inner = Page(a.GetNode(), "Inner");
    rootPage->SwitchTo("A");
    Node* bar = a.GetNode().CreateChild("Bar");  // the button's page is an ancestor, not its parent
    MyButton& button = Button(*bar, "Inner");
    button.rootCmd = false;
    button.type = CmdType::PopUp;
    Frame({At(Kind::Down)});
    EXPECT_EQ(a.currentPopup.Get(), &inner);
    EXPECT_TRUE(inner.GetNode().ActiveSelf());
    EXPECT_FALSE(rootPage->currentPopup);
    EXPECT_EQ(rootPage->currentPage.Get(), &a);
}

// The overlay's camera looks at x 1000, so only through it does a press at the screen's centre hit the
// button placed there; the main camera would miss it.
TEST_F(MyButtonTest, TheCameraIsTheFirstLiveOneNearAnAncestor) {
    Node* overlay = rootNode->CreateChild("Overlay");
    Node* eye = overlay->CreateChild("Eye");
    eye->SetLocalPosition({1000, 0, 0});
    eye->AddComponent<engine::Camera>();
    Node* offEye = overlay->CreateChild("OffEye");  // an inactive camera is passed over
    offEye->AddComponent<engine::Camera>();
    offEye->SetActive(false);
    Node* panel = overlay->CreateChild("Panel");
    MyButton& button = Button(*panel, "A", 1000);
    EXPECT_EQ(button.cam.Get(), eye->GetComponent<engine::Camera>());

    Frame({At(Kind::Down)});
    EXPECT_EQ(rootPage->currentPage.Get(), PageNamed("A"));
}

TEST_F(MyButtonTest, WithoutACameraNearAnAncestorTheMainOneIsUsed) {
    Node* elsewhere = scene.CreateNode("Elsewhere");  // a tree of its own, without a camera
    MyButton& button = Button(*elsewhere, "A");
    EXPECT_EQ(button.cam.Get(), engine::Camera::Main());
}
