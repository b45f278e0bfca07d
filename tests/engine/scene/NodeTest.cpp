/*
 * Exercises nodes as a tree and as transforms: child order and lookup, Euler angles and
 * quaternions, world and local coordinates, reparenting, and messages sent to a node's components.
 * The tests share a fixture with one empty scene and build the few nodes they need. Transform
 * results go through ExpectNear, since rotations and inverse transforms leave rounding errors,
 * while structure is compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct NodeTest : testing::Test {
    Scene scene;
};
}  // namespace

TEST_F(NodeTest, ChildrenKeepTheirOrderAndAreFoundByName) {
    Node* board = scene.CreateNode("board");
    for (const char* name : {"a", "b", "c"}) board->CreateChild(name);
    board->FindChild("c")->CreateChild("deep");

    ASSERT_EQ(board->ChildCount(), 3u);
    EXPECT_EQ(board->GetChild(1)->Name(), "b");
    EXPECT_EQ(board->GetChild(3), nullptr);
    EXPECT_EQ(board->FindChild("deep"), nullptr) << "FindChild looks at direct children only";
    EXPECT_NE(board->FindDescendant("deep"), nullptr);
    EXPECT_EQ(scene.Find("deep"), board->FindDescendant("deep"));
    EXPECT_EQ(board->Parent(), nullptr);
    EXPECT_EQ(board->GetChild(0)->Parent(), board);

    // Moving the last child to index 0 shifts the others back: a, b, c becomes c, a, b.
    board->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(board->GetChild(0)->Name(), "c");
}

TEST_F(NodeTest, FindSeesInactiveNodes) {
    scene.CreateNode("hidden")->SetActive(false);
    EXPECT_NE(scene.Find("hidden"), nullptr);
}

TEST_F(NodeTest, EulerAnglesRoundTripThroughQuaternions) {
    const std::vector<Vec3> angles{{0, 0, 0},  {90, 0, 0},   {0, 90, 0},
                                   {0, 0, 90}, {30, 45, 60}, {10, 200, 300}};
    for (Vec3 degrees : angles) {
        SCOPED_TRACE(testing::Message() << degrees.x << "," << degrees.y << "," << degrees.z);
        ExpectNear(Quat::FromEuler(degrees).ToEuler(), degrees);
    }
    // Rotations apply about z, then x, then y.
    ExpectNear(Quat::FromEuler({90, 0, 0}) * Vec3{0, 1, 0}, {0, 0, 1});
    // A quarter turn about z takes x to y, which fixes the direction of positive angles; a round
    // trip alone would also pass with the direction reversed both ways.
    ExpectNear(Quat::FromEuler({0, 0, 90}) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST_F(NodeTest, WorldTransformComposesParents) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({100, 50, 0});
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalEulerAngles({0, 0, 90});
    Node* child = parent->CreateChild("child");
    child->SetLocalPosition({10, 0, 0});

    // Scale comes first, then rotation, then translation: (10, 0, 0) doubles to (20, 0, 0), turns
    // by 90 degrees about z to (0, 20, 0), and moved by (100, 50, 0) gives (100, 70, 0).
    ExpectNear(child->WorldPosition(), {100, 70, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->WorldPosition()), child->LocalPosition());
    child->SetWorldPosition({100, 50, 0});
    ExpectNear(child->LocalPosition(), {0, 0, 0});
}

TEST_F(NodeTest, ReparentingKeepsTheWorldTransformOrTheLocalOne) {
    Node* from = scene.CreateNode("from");
    from->SetLocalPosition({10, 10, 0});
    Node* to = scene.CreateNode("to");
    to->SetLocalPosition({-5, 0, 0});
    to->SetLocalScale({0.5f, 0.5f, 1});

    Node* kept = from->CreateChild("kept");
    kept->SetLocalPosition({1, 2, 0});
    kept->SetParent(to, true);
    ExpectNear(kept->WorldPosition(), {11, 12, 0});
    // The world position (11, 12) is seen from the new parent by undoing its offset and then its
    // scale: (11 + 5) / 0.5 = 32 and 12 / 0.5 = 24.
    ExpectNear(kept->LocalPosition(), {32, 24, 0});
    // The new parent halves x and y, so the node's own scale had to double there to keep its world
    // size.
    ExpectNear(kept->LossyScale(), {1, 1, 1});

    Node* local = from->CreateChild("local");
    local->SetLocalPosition({1, 2, 0});
    local->SetParent(to, false);
    ExpectNear(local->LocalPosition(), {1, 2, 0});
    EXPECT_EQ(from->ChildCount(), 0u);
    EXPECT_EQ(to->ChildCount(), 2u);

    local->SetParent(nullptr);
    EXPECT_EQ(local->Parent(), nullptr);
    // A node that loses its parent joins the end of the scene's top-level list.
    EXPECT_EQ(scene.TopLevelAt(scene.TopLevelCount() - 1), local);
}

TEST_F(NodeTest, MovingANodeBelowItselfIsRefused) {
    Node* outer = scene.CreateNode("outer");
    Node* inner = outer->CreateChild("inner");
    outer->SetParent(inner);
    EXPECT_EQ(outer->Parent(), nullptr);
    EXPECT_EQ(inner->Parent(), outer);
}

TEST_F(NodeTest, ReparentingUnderAnInactiveNodeDeactivates) {
    Node* hidden = scene.CreateNode("hidden");
    hidden->SetActive(false);
    Node* node = scene.CreateNode("node");
    node->SetParent(hidden);
    // Reparenting leaves the node's own flag alone; only the state derived from its ancestors
    // changes. That is why it is active again as soon as it leaves the hidden parent.
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_FALSE(node->ActiveInHierarchy());
    node->SetParent(nullptr);
    EXPECT_TRUE(node->ActiveInHierarchy());
}

namespace {
struct Page : Component {
    Page() {
        // Handlers are registered by name in the constructor, so they are in place as soon as the
        // component exists. The method may take the text, as Refresh does, or nothing, as OnEnter
        // does.
        HandleMessage<&Page::OnEnter>("OnEnter");
        HandleMessage<&Page::Refresh>("Refresh");
    }
    void OnEnter() { received.push_back("OnEnter"); }
    void Refresh(const std::string& argument) { received.push_back("Refresh(" + argument + ")"); }
    std::vector<std::string> received;
};

struct OtherScreen : Component {
    OtherScreen() { HandleMessage<&OtherScreen::Refresh>("Refresh"); }
    void Refresh() { ++refreshes; }
    int refreshes = 0;
};
}  // namespace

TEST_F(NodeTest, MessagesReachEveryHandlerOfTheNodeOnly) {
    Node* pageNode = scene.CreateNode("StageView");
    auto& page = pageNode->AddComponent<Page>();
    auto& other = pageNode->AddComponent<OtherScreen>();
    auto& child = pageNode->CreateChild("cell")->AddComponent<Page>();
    // Messages must get through to an inactive node too, so the node is switched off before the
    // first one is sent.
    pageNode->SetActive(false);

    EXPECT_TRUE(pageNode->SendMessage("Refresh", "3"));
    EXPECT_TRUE(pageNode->SendMessage("OnEnter", "ignored"));
    EXPECT_TRUE(pageNode->SendMessage("Refresh"));
    EXPECT_FALSE(pageNode->SendMessage("Nobody")) << "dropped without error";

    EXPECT_EQ(page.received, (std::vector<std::string>{"Refresh(3)", "OnEnter", "Refresh()"}));
    EXPECT_EQ(other.refreshes, 2) << "a handler that takes nothing is called without the text";
    EXPECT_TRUE(child.received.empty()) << "children are not told";
}
