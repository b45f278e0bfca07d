/*
 * Checks which box colliders lie under a world point and in what order they are returned. Box adds
 * a node with a collider to the fixture's scene, and HitsAt turns the hits into names, so a whole
 * ordering fits into one comparison. Stacking, liveness and transforms are tested in turn.
 */
#include "engine/input/Physics2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct PhysicsTest : testing::Test {
    Scene scene;

    BoxCollider2D& Box(const std::string& name, Node* parent, Vec3 position, Vec3 size = {100, 100, 0}) {
        Node* node = scene.CreateNode(name, parent);
        node->SetLocalPosition(position);
        auto& box = node->AddComponent<BoxCollider2D>();
        box.size = size;
        return box;
    }

    std::vector<std::string> HitsAt(Vec3 world) {
        std::vector<std::string> names;
        for (auto* collider : Physics2D::OverlapPointAll(scene, world))
            names.push_back(collider->GetNode().Name());
        return names;
    }
};

// A smaller z is nearer, so "raised" at -5 leads and "sunk" at 5 comes last. At equal z the tree
// order page, back, child, front is reversed; "child" was created after "front" but sits under
// "back".
TEST_F(PhysicsTest, NearestFirstByZThenLaterInTheTreeOverEarlier) {
    auto& page = Box("page", nullptr, {});
    Box("back", &page.GetNode(), {});
    Box("front", &page.GetNode(), {});
    Box("child", scene.Find("back"), {});
    Box("raised", nullptr, {0, 0, -5});
    Box("sunk", nullptr, {0, 0, 5});
    Box("elsewhere", nullptr, {500, 0, 0});

    EXPECT_EQ(HitsAt({10, 10, 0}),
              (std::vector<std::string>{"raised", "front", "child", "back", "page", "sunk"}));
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {10, 10, 0})->GetNode().Name(), "raised");
    // The box is 100 high around y 0 and ends at 50, so 49 hits and 51 misses.
    EXPECT_EQ(HitsAt({500, 49, 0}), (std::vector<std::string>{"elsewhere"})) << "edges count";
    EXPECT_TRUE(HitsAt({500, 51, 0}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {500, 51, 0}), nullptr);
}

TEST_F(PhysicsTest, OnlyLiveCollidersAreHit) {
    Box("off", nullptr, {}).SetEnabled(false);
    Box("hidden", nullptr, {}).GetNode().SetActive(false);
    auto& parent = Box("parent", nullptr, {});
    // This box stays enabled and its own node active; hiding the parent is enough to take it out.
    Box("below hidden parent", &parent.GetNode(), {});
    Box("gone", nullptr, {}).GetNode().Destroy();
    parent.GetNode().SetActive(false);
    Box("live", nullptr, {});
    EXPECT_EQ(HitsAt({}), (std::vector<std::string>{"live"}));
}

TEST_F(PhysicsTest, ATransformedBoxIsHitOnlyWhereItIsSeen) {
    auto& turned = Box("turned", nullptr, {}, {200, 20, 0});
    turned.GetNode().SetLocalEulerAngles({0, 0, 45});
    // Both points are about 70.7 from the centre. The first lies along the turned box, within its
    // half length of 100, the second across it, far beyond its half height of 10.
    EXPECT_EQ(HitsAt({50, 50, 0}).size(), 1u);
    EXPECT_TRUE(HitsAt({50, -50, 0}).empty()) << "inside the bounding box, off the turned box";
    EXPECT_NEAR(turned.WorldRect().width, (200 + 20) / std::sqrt(2.f), 1e-2);

    auto& flipped = Box("flipped", nullptr, {300, 0, 0}, {100, 100, 0});
    flipped.GetNode().SetLocalEulerAngles({60, 0, 0});  // foreshortened to half its height
    flipped.GetNode().SetLocalScale({2, 1, 1});
    // The scale stretches the width to 200, so x runs from 200 to 400. The tilt halves the height
    // to 50, so y 20 hits and y 30 misses.
    EXPECT_EQ(HitsAt({395, 20, 0}).size(), 1u);
    EXPECT_TRUE(HitsAt({300, 30, 0}).empty());
    EXPECT_NEAR(flipped.WorldRect().height, 50, 1e-3);

    // The tilt shortens the offset of 100 to 50 as well, so the box now spans y 25 to 75.
    flipped.center = {0, 100, 0};
    EXPECT_EQ(HitsAt({300, 50, 0}).size(), 1u) << "the centre is transformed with the node";
}

}  // namespace
}  // namespace engine
