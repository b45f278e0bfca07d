// The state-tinted button, the press zoom, the shader sprite and the damped shake, driven through real
// pointer input (Input::Feed, the EventRouter, a scene step) on a hand-driven clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/RenderDevice.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/UIDrawer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "ui/ButtonZoom.h"
#include "ui/MyStateButton.h"
#include "ui/ShaderSprite.h"
#include "ui/ShakeEffect.h"

using engine::Color;
using engine::Node;
using engine::Vec3;
using engine::Widget;
using Kind = engine::PointerEvent::Kind;

namespace {

constexpr double kFrame = 1.0 / 60;

// A 720×1280 screen under a UI root: one world unit a pixel, the origin at the screen's centre.
struct EffectsTest : testing::Test {
    engine::Scene scene;
    Node* root = scene.CreateNode("UI Root");

    // Screen, Input and EventRouter keep static state that outlives a test, so they are set here
    // and again in TearDown.
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        engine::EventRouter::Reset();
        root->AddComponent<engine::Camera>();
        root->AddComponent<engine::UIRoot>();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::EventRouter::Reset();
        engine::Screen::SetSize(720, 1280);
    }

    // The order matters: events are fed into a begun frame, the router turns them into presses and
    // releases, and the step then runs the components. The effect of a press can therefore be
    // checked right after the call that fed it.
    void Frame(std::initializer_list<engine::PointerEvent> events = {}) {
        engine::Input::BeginFrame();
        for (const auto& event : events) engine::Input::Feed(event);
        engine::EventRouter::Process(scene);
        scene.Step(kFrame);
    }
    static engine::PointerEvent At(Kind kind, float x = 0, float y = 0) {
        // Converts world units from the centre to screen pixels. The y axis is flipped: (0, 100)
        // becomes pixel (360, 540).
        return {kind, engine::PointerEvent::Device::Mouse, 0, {360 + x, 640 - y}};
    }
    Node* Touchable(const std::string& name) {
        Node* node = scene.CreateNode(name, root);
        node->AddComponent<Widget>();
        node->AddComponent<engine::BoxCollider2D>();
        return node;
    }
};

}  // namespace

TEST_F(EffectsTest, AStateButtonsChildrenJumpToTheColourItsOwnWidgetFadesTo) {
    Node* node = Touchable("play");
    Widget& own = *node->GetComponent<Widget>();
    Widget& icon = node->CreateChild("icon")->AddComponent<Widget>();
    Widget& caption = node->CreateChild("caption")->AddComponent<Widget>();
    Widget& shine = icon.GetNode().CreateChild("shine")->AddComponent<Widget>();
    auto& button = node->AddComponent<MyStateButton>();
    // Taken before the press, because the button changes the colour of its own widget from then
    // on.
    const Color normal = own.color;

    Frame({At(Kind::Down)});
    EXPECT_EQ(icon.color, button.pressed);
    EXPECT_EQ(caption.color, button.pressed);
    // After one frame the fade has not ended, which tells the children's jump apart from a copy of
    // the current colour of the button's own widget.
    EXPECT_NE(own.color, button.pressed) << "the button's own widget is still fading";
    EXPECT_EQ(shine.color, normal) << "only direct children follow";

    Frame({At(Kind::Up)});
    EXPECT_EQ(icon.color, normal);
    EXPECT_EQ(caption.color, normal);
}

TEST_F(EffectsTest, AStateButtonWithoutAWidgetLeavesItsChildrenAlone) {
    Node* node = scene.CreateNode("bare", root);
    node->AddComponent<engine::BoxCollider2D>();
    Widget& icon = node->CreateChild("icon")->AddComponent<Widget>();
    node->AddComponent<MyStateButton>();
    Frame({At(Kind::Down)});
    // The button has no widget of its own to take a colour from, so even a press leaves the icon
    // at the default colour.
    EXPECT_EQ(icon.color, Color{});
}

TEST_F(EffectsTest, APressZoomRaisesItsActionTwiceItsDurationAfterThePressEvenIfReleasedEarlier) {
    Node* node = Touchable("zoom");
    auto& zoom = node->AddComponent<ButtonZoom>();
    std::vector<double> raised;
    // Storing the time of each call lets the test check both how often the action was raised and
    // when.
    zoom.OnFinished.Add([&] { raised.push_back(scene.GetClock().Time()); });
    Frame();

    // Read before the press frame steps the clock, so the measured delay includes that frame.
    const double pressedAt = scene.GetClock().Time();
    float smallest = 1;
    Frame({At(Kind::Down)});
    Frame({At(Kind::Up)});
    // Sixty frames are a full second, long enough past the expected 0.2 s for a second raise to
    // show up. The scale is sampled between frames to catch its lowest point.
    for (int frame = 0; frame < 60; ++frame) {
        smallest = std::min(smallest, node->LocalScale().x);
        Frame();
    }
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_GE(raised[0] - pressedAt, 0.2 - 1e-6);
    // The action can only be raised on a step, so it may come up to one frame, 1/60 s, after the
    // 0.2 s have passed.
    EXPECT_LT(raised[0] - pressedAt, 0.2 + kFrame + 1e-6);
    EXPECT_NEAR(smallest, 0.8f, 1e-3f);
    EXPECT_EQ(node->LocalScale(), Vec3::One());
}

TEST_F(EffectsTest, APressZoomDisabledMidwayShowsTheNodeAtItsStartScale) {
    Node* node = Touchable("zoom");
    // A start scale other than one shows that the zoom goes back to the node's own scale and not
    // to a fixed one.
    node->SetLocalScale({1.5f, 1.5f, 1});
    auto& zoom = node->AddComponent<ButtonZoom>();
    int raised = 0;
    zoom.OnFinished.Add([&raised] { ++raised; });
    Frame();
    Frame({At(Kind::Down)});
    Frame();
    // Two frames into the press the zoom is still running. Disabling it has to restore the scale
    // within the call, as no frame runs before the check.
    zoom.SetEnabled(false);
    EXPECT_EQ(node->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
    EXPECT_FALSE(node->GetComponent<engine::TweenScale>()->Enabled());
    // Half a second is well past the 0.2 s the action would take, so the count shows that it was
    // dropped and not just delayed.
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_EQ(raised, 0);

    Frame({At(Kind::Up)});
    Frame({At(Kind::Down)});
    EXPECT_EQ(node->LocalScale(), (Vec3{1.5f, 1.5f, 1})) << "a disabled zoom ignores presses";
}

TEST_F(EffectsTest, AShakeFromThirtyUnitsLeftSettlesInThirtyFourFramesExactlyAtRest) {
    Node* tile = scene.CreateNode("tile");
    auto& shake = tile->AddComponent<ShakeEffect>();
    EXPECT_FALSE(shake.Enabled()) << "no per-frame work until triggered";
    shake.Trigger({-30, 0, 0});
    EXPECT_EQ(tile->LocalPosition(), (Vec3{-30, 0, 0}));

    std::vector<float> xs;
    // The limit of 100 makes a shake that never settles fail the count below instead of looping
    // forever.
    while (shake.Enabled() && xs.size() < 100) {
        scene.Step(kFrame);
        xs.push_back(tile->LocalPosition().x);
    }
    // Each frame leaves 0.6 of the offset. From 30 units, 33 frames leave about 1.4e-6 and 34
    // leave about 8.6e-7, the first value below the 1e-6 limit.
    EXPECT_EQ(xs.size(), 34u);
    EXPECT_EQ(tile->LocalPosition(), Vec3{});
    ASSERT_GE(xs.size(), 2u);
    // The offset changes sign each frame: -30 × -0.6 = 18, then 18 × -0.6 = -10.8.
    EXPECT_NEAR(xs[0], 18, 1e-4f) << "overshoots to the other side";
    EXPECT_NEAR(xs[1], -10.8f, 1e-4f) << "at 0.6 of the offset before";
}

// The new rest, x 18, is where floats are coarser than the 1e-6 the shake settles within.
TEST_F(EffectsTest, AShakeTriggeredAgainSettlesWhereTheNodeWas) {
    Node* tile = scene.CreateNode("tile");
    auto& shake = tile->AddComponent<ShakeEffect>();
    shake.Trigger({-30, 0, 0});
    scene.Step(kFrame);
    // One frame in, the node stands at x 18, not at its first rest of 0. The second trigger takes
    // that position as the rest to settle at.
    shake.Trigger({0, 0, 0});
    for (int frame = 0; frame < 60; ++frame) scene.Step(kFrame);
    EXPECT_FALSE(shake.Enabled());
    // Floats near 18 are about 1.9e-6 apart, so an exact match here needs the shake to end on the
    // rest itself and not merely close to it.
    EXPECT_EQ(tile->LocalPosition(), (Vec3{18, 0, 0}));
}

namespace {
// A red square sprite in its own asset root, drawn on a headless 720×1280 device.
struct ShaderSpriteTest : EffectsTest {
    engine::TemporaryFolder folder;
    std::unique_ptr<engine::RenderDevice> device =
        engine::RenderDevice::Create({.headless = true, .width = 720, .height = 1280});

    void SetUp() override {
        EffectsTest::SetUp();
        folder.WriteFile(
            "assets/sprites/effects_red.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
            R"(<rect x="0" y="0" width="100" height="100" fill="#FF0000"/></svg>)");
        engine::Resources::SetRoot(folder / "assets");
    }
    void TearDown() override {
        // The asset root is static as well, and the temporary folder goes away with the fixture,
        // so the root must not keep pointing at it.
        engine::Resources::SetRoot({});
        EffectsTest::TearDown();
    }
    // The centre pixel of the next frame.
    std::array<int, 3> Centre() {
        scene.Step(kFrame);
        // Clearing removes the previous picture, so one test can compare several frames.
        device->Clear({0, 0, 0, 1});
        engine::UIDrawer::Draw(scene, *device);
        const engine::RgbImage image = device->Capture();
        // Pixels are stored row by row with three values each: (640 × 720 + 360) × 3 = 1383480 is
        // the index of the red value. The cast makes the whole product a size_t.
        const auto* p = &image.rgb[(static_cast<std::size_t>(640) * image.width + 360) * 3];
        return {p[0], p[1], p[2]};
    }
};
}  // namespace

TEST_F(ShaderSpriteTest, UseShaderDrawsGreyedAndRestoreBringsTheOwnLookBack) {
    // Centre dereferences the device, so the test stops here if none could be created.
    ASSERT_TRUE(device);
    auto& sprite = scene.CreateNode("badge", root)->AddComponent<ShaderSprite>();
    sprite.spriteName = "effects_red";
    EXPECT_EQ(Centre(), (std::array<int, 3>{255, 0, 0}));

    sprite.UseShader();
    EXPECT_EQ(sprite.material(), SpriteShader::Greyed);
    const auto grey = Centre();
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_FALSE(sprite.greyed) << "the sprite's own look is left as it was";

    sprite.Restore();
    EXPECT_EQ(Centre(), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(ShaderSpriteTest, TheOverrideWinsOverTheOwnLookAndACopyStartsWithItsOwn) {
    auto& sprite = scene.CreateNode("badge", root)->AddComponent<ShaderSprite>();
    sprite.greyed = true;
    // The override is set to the opposite of the sprite's own look, so material() shows which of
    // the two is in force. Setting mShader alone changes nothing until UseShader is called.
    sprite.mShader = SpriteShader::Normal;
    EXPECT_EQ(sprite.material(), SpriteShader::Greyed);
    sprite.UseShader();
    EXPECT_EQ(sprite.material(), SpriteShader::Normal);

    // Copied while the override is in force: the copy keeps the greyed flag but not the active
    // override.
    Node* copy = scene.Instantiate(sprite.GetNode(), root);
    EXPECT_EQ(copy->GetComponent<ShaderSprite>()->material(), SpriteShader::Greyed);
    sprite.Restore();
    EXPECT_EQ(sprite.material(), SpriteShader::Greyed);
}
