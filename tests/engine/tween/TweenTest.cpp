/*
 * Runs tweens on a node through simulated time and checks where the node ends up, when callbacks
 * fire and how tweens of the same or another kind affect each other. Begin puts a tween on the
 * node, RunFor advances the scene in small steps, and the node or sprite is then read back. Values
 * in mid-flight are compared with a tolerance, final ones mostly exactly, because a tween must
 * land on its target and not merely near it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

using namespace engine;

namespace {
// Takes the colour tweens' values: they reach it through the ColorTarget interface and not through
// the concrete type.
struct Sprite : Component, ColorTarget {
    Color TintColor() const override { return color; }
    void SetTintColor(Color c) override { color = c; }
    Color color;
};

struct TweenTest : testing::Test {
    Scene scene;
    Node* node = scene.CreateNode("node");
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease :
         {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::BounceIn, Ease::BounceOut}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6);
    }
    EXPECT_LT(Evaluate(Ease::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::EaseOut, 0.5f), 0.5f);
    EXPECT_NEAR(Evaluate(Ease::EaseInOut, 0.5f), 0.5f, 1e-6);
    // The curve falls between 0.9 and 0.95, so a tween with it moves backwards for a moment.
    EXPECT_GT(Evaluate(Ease::BounceIn, 0.9f), Evaluate(Ease::BounceIn, 0.95f)) << "bounces near the end";
}

TEST_F(TweenTest, MovesOverItsDurationAfterItsDelayThenRunsItsCallbacks) {
    int finished = 0;
    auto& tween = TweenPosition::Begin(*node, 1.0f, {100, 0, 0});
    tween.delay = 0.5f;
    tween.SetOnFinished([&] { ++finished; });
    tween.PlayForward();

    scene.RunFor(0.5, 0.1);
    EXPECT_NEAR(node->LocalPosition().x, 0, 1e-3) << "still in its delay";
    scene.RunFor(0.5, 0.1);
    EXPECT_NEAR(node->LocalPosition().x, 50, 0.5);
    EXPECT_EQ(finished, 0);
    // Delay and duration end at 1.5 s; this runs on to 1.6 s, past the end, and the position must
    // still be exactly 100 and the callback have run once.
    scene.RunFor(0.6, 0.1);
    EXPECT_EQ(node->LocalPosition().x, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween.Enabled()) << "a finished tween switches itself off";
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOneAndDropsItsCallbacks) {
    int oldFinished = 0, newFinished = 0;
    TweenScale::Begin(*node, 1.0f, {2, 2, 2}).SetOnFinished([&] { ++oldFinished; });
    scene.RunFor(0.5, 0.1);
    // Begun halfway through the first tween. The old callback must not run, neither now nor at the
    // time the old tween would have ended.
    TweenScale::Begin(*node, 0.2f, {0, 0, 0}).SetOnFinished([&] { ++newFinished; });
    TweenPosition::Begin(*node, 0.2f, {1, 1, 0});
    EXPECT_EQ(node->GetComponents<TweenScale>().size(), 1u) << "one tween of each kind per node";
    // Asking for the base type finds both kinds: the one scale tween and the position tween.
    EXPECT_EQ(node->GetComponents<Tweener>().size(), 2u);

    scene.RunFor(2.0, 0.1);
    EXPECT_EQ(oldFinished, 0);
    EXPECT_EQ(newFinished, 1);
    EXPECT_EQ(node->LocalScale(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, SwitchingOffLeavesTheNodeWhereItIs) {
    int finished = 0;
    auto& tween = TweenPosition::Begin(*node, 1.0f, {10, 0, 0});
    tween.SetOnFinished([&] { ++finished; });
    scene.RunFor(0.5, 0.1);
    const Vec3 halfway = node->LocalPosition();
    tween.SetEnabled(false);
    scene.RunFor(1.0, 0.1);
    EXPECT_EQ(node->LocalPosition(), halfway);
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTweenOfTheSameKind) {
    std::vector<float> ends;
    TweenPosition::Begin(*node, 0.2f, {10, 0, 0}).SetOnFinished([&] {
        ends.push_back(node->LocalPosition().x);
        // Replaces the tween whose callback is running at this moment, so the tween must cope with
        // being restarted from inside its own callback.
        TweenPosition::Begin(*node, 0.2f, {20, 0, 0}).SetOnFinished([&] {
            ends.push_back(node->LocalPosition().x);
        });
    });
    scene.RunFor(1.0, 0.05);
    EXPECT_EQ(ends, (std::vector<float>{10, 20}));
}

TEST_F(TweenTest, RotationColourAndAlphaReachTheirTargets) {
    auto& sprite = node->AddComponent<Sprite>();
    TweenRotation::Begin(*node, 0.3f, Quat::FromEuler({90, 0, 0}));
    TweenColor::Begin(*node, 0.3f, Color{0, 0, 1, 1});
    scene.RunFor(0.5, 0.1);
    EXPECT_NEAR(node->LocalEulerAngles().x, 90, 1e-3);
    EXPECT_EQ(sprite.color, (Color{0, 0, 1, 1}));

    // Changes the alpha alone: the blue set by the colour tween must remain.
    TweenAlpha::Begin(*node, 0.3f, 0.25f);
    scene.RunFor(0.5, 0.1);
    EXPECT_EQ(sprite.color, (Color{0, 0, 1, 0.25f}));
}

TEST_F(TweenTest, ReverseRunsBackToTheStartAndTweensFollowGameTime) {
    auto& tween = TweenPosition::Begin(*node, 1.0f, {10, 0, 0});
    scene.RunFor(1.2, 0.1);
    tween.PlayReverse();
    // 1 s now advances the tween by 0.5 s, from 10 back to 5. The next 1.2 s count as 0.6 s,
    // enough for the remaining half.
    scene.GetClock().timeScale = 0.5;
    scene.RunFor(1.0, 0.1);
    EXPECT_NEAR(node->LocalPosition().x, 5, 0.01) << "1 s at half speed is half the way back";
    scene.RunFor(1.2, 0.1);
    EXPECT_EQ(node->LocalPosition().x, 0);
}
