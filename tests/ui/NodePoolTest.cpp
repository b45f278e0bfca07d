/*
 * Tests NodePool's cycle for instances made from named templates: asked for by key, given back
 * with Recycle, and handed out again before a new copy is made. The fixture registers a template
 * "Tile" whose root component refers into its own tree, so a test can tell whether a copy's
 * references follow the copy or still lead to the template. Pools are reached through static calls
 * and would carry over from one test to the next, so the fixture empties them and the template
 * library before and after each test.
 */
#include "ui/NodePool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"

using engine::Node;
using engine::Vec3;

namespace {

struct Face : engine::Component {
    int pips = 0;
};

// A tile's controller, holding references into its own tree; it notes where it stood when it woke.
struct Tile : engine::Component {
    engine::Ref<Node> background;
    engine::Ref<Face> face;
    // Noted in Awake, because a copy made elsewhere and moved afterwards would look the same once
    // Instantiate has returned.
    Node* parentAtAwake = nullptr;
    Vec3 positionAtAwake;

    void Awake() override {
        parentAtAwake = GetNode().Parent();
        positionAtAwake = GetNode().LocalPosition();
    }
};

struct NodePoolTest : testing::Test {
    engine::Scene scene;
    Node* board = scene.CreateNode("board");
    Node* shelf = scene.CreateNode("shelf");

    void SetUp() override {
        NodePool::ReleaseAll();
        engine::TemplateLibrary::ResetForTests();
        engine::TemplateLibrary::Register("Tile", [](Node& root) {
            Node* background = root.CreateChild("bg");
            auto& face = background->CreateChild("face")->AddComponent<Face>();
            // Differs from the default 0, so a copy that lost its component data shows up.
            face.pips = 6;
            auto& tile = root.AddComponent<Tile>();
            // Both references lead into the template's own tree; a copy must have them turned to
            // its own nodes.
            tile.background = background;
            tile.face = &face;
        });
    }
    void TearDown() override {
        NodePool::ReleaseAll();
        engine::TemplateLibrary::ResetForTests();
    }
};

}  // namespace

TEST_F(NodePoolTest, ARecycledInstanceIsHandedOutAgainActiveWhereAskedFor) {
    Node* tile = NodePool::Instantiate("Tile", board, {1, 2, 0});
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(NodePool::IsLoaded("Tile"));
    EXPECT_EQ(tile->Name(), "Tile");
    NodePool::Recycle(*tile);
    NodePool::Recycle(*tile);  // kept once only
    EXPECT_FALSE(tile->ActiveSelf());
    EXPECT_EQ(tile->Parent(), board) << "a free instance stays where it was used";

    EXPECT_EQ(NodePool::Instantiate("Tile", shelf, {5, 6, 0}), tile);
    EXPECT_TRUE(tile->ActiveInHierarchy());
    EXPECT_EQ(tile->Parent(), shelf);
    EXPECT_EQ(tile->LocalPosition(), (Vec3{5, 6, 0}));
    // Had the second Recycle stored the tile again, this call would return it while it is already
    // in use on the shelf.
    EXPECT_NE(NodePool::Instantiate("Tile", shelf, {}), tile) << "the stack is empty again: a new copy";
}

TEST_F(NodePoolTest, ACopyIsMadeWhereItWillStandAndPointsIntoItself) {
    Node* templateNode = engine::TemplateLibrary::Load("Tile");
    Tile* tile = NodePool::Instantiate<Tile>("Tile", board, {30, -40, 0});
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->parentAtAwake, board);
    EXPECT_EQ(tile->positionAtAwake, (Vec3{30, -40, 0})) << "its first hook already sees its place";
    EXPECT_EQ(templateNode->LocalPosition(), Vec3{}) << "the template is back where it was";

    Node& copy = tile->GetNode();
    EXPECT_EQ(tile->background.Get(), copy.FindChild("bg"));
    EXPECT_EQ(tile->face.Get(), copy.FindDescendant("face")->GetComponent<Face>());
    EXPECT_EQ(tile->face->pips, 6);
    EXPECT_NE(tile->face.Get(), templateNode->FindDescendant("face")->GetComponent<Face>());
}

TEST_F(NodePoolTest, RecyclingUnderANameWithoutAPoolMakesTheObjectItsTemplate) {
    Node* spare = scene.CreateNode("odd", board);
    spare->SetLocalScale({2, 2, 2});
    // No pool is called "Spare" yet, so the recycled node both becomes the template and is the
    // first free instance: the next Instantiate returns it, and only the one after has to copy.
    NodePool::Recycle(*spare, "Spare");
    EXPECT_TRUE(NodePool::IsLoaded("Spare"));
    EXPECT_EQ(NodePool::Instantiate("Spare", shelf, {}), spare);

    Node* copy = NodePool::Instantiate("Spare", shelf, {7, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, spare);
    EXPECT_EQ(copy->Name(), "Spare") << "copies are named after the key";
    EXPECT_EQ(copy->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(copy->ActiveInHierarchy());
}

TEST_F(NodePoolTest, AnUnknownTemplateGivesAPoolThatHandsOutNothing) {
    engine::LogCapture log;
    EXPECT_EQ(NodePool::Instantiate("Ghost", board, {}), nullptr);
    // The failed load still leaves a pool behind, so IsLoaded says that the key was tried, not
    // that it can deliver.
    EXPECT_TRUE(NodePool::IsLoaded("Ghost"));
    EXPECT_EQ(NodePool::Instantiate<Tile>("Ghost", board, {}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Ghost\""));
    EXPECT_EQ(board->ChildCount(), 0u);

    Node* plain = scene.CreateNode("plain");
    // This overload takes the template node itself instead of a key.
    EXPECT_EQ(NodePool::Instantiate<Tile>(*plain, board, {}), nullptr) << "the copy has no Tile";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tile"));
}

TEST_F(NodePoolTest, RecycleChildrenKeepsEveryChildAndReleaseAllForgetsThePools) {
    std::vector<Node*> tiles;
    for (int i = 0; i < 3; ++i) tiles.push_back(NodePool::Instantiate("Tile", board, {}));
    NodePool::RecycleChildren(*board);
    ASSERT_EQ(board->ChildCount(), 3u);
    for (Node* tile : tiles) EXPECT_FALSE(tile->ActiveSelf());

    NodePool::ReleaseAll();
    EXPECT_FALSE(NodePool::IsLoaded("Tile"));
    EXPECT_EQ(board->ChildCount(), 3u) << "the instances are left alone";
    // The three old tiles are still inactive children of the board, but with the pool forgotten
    // they can no longer be handed out.
    Node* fresh = NodePool::Instantiate("Tile", shelf, {});
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), fresh), 0);
}

TEST_F(NodePoolTest, AFreeInstanceDestroyedMeanwhileIsSkipped) {
    Node* page = scene.CreateNode("page");
    Node* kept = NodePool::Instantiate("Tile", shelf, {});
    Node* lost = NodePool::Instantiate("Tile", page, {});
    NodePool::Recycle(*kept);
    NodePool::Recycle(*lost);
    // lost is a child of page and goes with it, although it was recycled after kept and is still
    // listed as free; the next request has to pass over it.
    page->Destroy();
    EXPECT_EQ(NodePool::Instantiate("Tile", board, {}), kept);
}
