/*
 * Checks the delayed calls and tween shortcuts of MyExtension and the child lookup of
 * NodeExtension. Delayed calls are tied to an owner component and tweens to a node, so the tests
 * change or replace these while time is pending and use counters to see which callbacks still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweener.h"
#include "ui/MyExtension.h"
#include "ui/NodeExtension.h"

using engine::Vec3;

namespace {
struct Owner : engine::Component {};

struct MyExtensionTest : testing::Test {
    engine::Scene scene;
    engine::Node* node = scene.CreateNode("owner");
    Owner& owner = node->AddComponent<Owner>();
};
}  // namespace

TEST_F(MyExtensionTest, DelayDoRunsOnceAfterTheDelayNeverInsideTheCall) {
    int runs = 0;
    MyExtension::DelayDo(
        owner, [&] { ++runs; }, 0);
    // Even a delay of 0 waits for the next scene step, so a caller can finish its own work before
    // the callback runs.
    EXPECT_EQ(runs, 0);
    scene.Step(0.016);
    EXPECT_EQ(runs, 1);

    MyExtension::DelayDo(
        owner, [&] { ++runs; }, 0.5);
    scene.RunFor(0.45, 0.05);
    EXPECT_EQ(runs, 1);
    scene.RunFor(0.1, 0.05);
    scene.RunFor(1, 0.05);
    EXPECT_EQ(runs, 2);
}

TEST_F(MyExtensionTest, DelayDoOfADeactivatedOrDestroyedOwnerNeverRuns) {
    int runs = 0;
    MyExtension::DelayDo(
        owner, [&] { ++runs; }, 0.1);
    // Deactivating cancels the pending call for good; activating the node again at once, with no
    // step between, does not revive it.
    node->SetActive(false);
    node->SetActive(true);
    scene.RunFor(0.5);
    EXPECT_EQ(runs, 0);

    MyExtension::DelayDo(
        owner, [&] { ++runs; }, 0.1);
    node->Destroy();
    scene.RunFor(0.5);
    EXPECT_EQ(runs, 0);
}

TEST_F(MyExtensionTest, TweenShortcutsTakeOneCallbackAndStopTweenFreezesWithoutCallbacks) {
    int finished = 0;
    // Each callback adds its own amount, so the sum names those that ran. The second TPosition
    // replaces the first on the same node, and only its 100 arrives, after 0.1 s of delay and 0.2
    // s of motion; had the first finished too, the sum would be 111.
    auto& tween = MyExtension::TPosition(*node, 0.2f, {5, 0, 0}, 0, [&] { finished += 10; });
    tween.AddOnFinished([&] { ++finished; });
    MyExtension::TPosition(*node, 0.2f, {10, 0, 0}, 0.1f, [&] { finished += 100; });
    MyExtension::TScale(*node, 0.2f, {2, 2, 2});
    scene.RunFor(0.5, 0.05);
    EXPECT_EQ(finished, 100) << "the replaced tween's callbacks never run";
    EXPECT_EQ(node->LocalPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));

    MyExtension::TScale(*node, 1.0f, {4, 4, 4}, 0, [&] { ++finished; });
    MyExtension::TRotation(*node, 1.0f, engine::Quat::FromEuler({0, 0, 90}), 0, [&] { ++finished; });
    scene.RunFor(0.5, 0.05);
    // Stopped halfway through one second, the scale rests between 2 and 4, and neither completion
    // callback is called.
    MyExtension::StopTween(*node);
    const Vec3 frozen = node->LocalScale();
    scene.RunFor(1.0, 0.05);
    EXPECT_EQ(node->LocalScale(), frozen);
    EXPECT_GT(frozen.x, 2.f);
    EXPECT_EQ(finished, 100);
    for (auto* t : node->GetComponents<engine::Tweener>()) EXPECT_FALSE(t->Enabled());
}

TEST(NodeExtensionTest, GetChildByPosition) {
    engine::Scene scene;
    engine::Node* list = scene.CreateNode("list");
    list->CreateChild("first");
    list->CreateChild("second");
    EXPECT_EQ(NodeExtension::GetChild(*list, 1)->Name(), "second");
    EXPECT_EQ(NodeExtension::GetChild(*list, 2), nullptr);
}
