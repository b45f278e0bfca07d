/*
 * Checks how a text path picks a node out of a scene and how a node is turned back into a path.
 * One tree serves all tests, with namesakes, brackets and slashes in its names, and results are
 * compared as node pointers. Failed searches are judged by the message they leave, and the last
 * test feeds written paths back into the search.
 */
#include "engine/automation/NodePath.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// UI Root > Board > Word, Word, Spacer, Word, "Slot[x]" and "Particles/Burst" (with a child) and
// "Particles" (with a child of its own); a second top-level "UI Root".
struct NodePathTest : testing::Test {
    // Must stay the first member: the initialisers below create nodes in it, and each parent has
    // to exist before its children.
    Scene scene;
    Node* root = scene.CreateNode("UI Root");
    Node* board = scene.CreateNode("Board", root);
    // The other two Words wait for SetUp so that Spacer can be created between them, since the
    // order of creation decides their numbers.
    Node* words[3] = {scene.CreateNode("Word", board), nullptr, nullptr};
    Node* spacer = nullptr;
    Node* secondRoot = nullptr;
    Node* bracketed = nullptr;
    Node* burstSpark = nullptr;
    Node* particlesSpark = nullptr;

    void SetUp() override {
        words[1] = scene.CreateNode("Word", board);
        spacer = scene.CreateNode("Spacer", board);
        words[2] = scene.CreateNode("Word", board);
        secondRoot = scene.CreateNode("UI Root");
        bracketed = scene.CreateNode("Slot[x]", board);
        burstSpark = scene.CreateNode("Spark", scene.CreateNode("Particles/Burst", board));
        particlesSpark =
            scene.CreateNode("Spark", scene.CreateNode("Burst", scene.CreateNode("Particles", board)));
    }

    Node* Find(std::string_view path) {
        std::string error;
        Node* node = NodePath::Find(scene, path, error);
        // A search that succeeds leaves the message of the last failure in place, so lastError
        // means something only after a null result.
        if (!node) lastError = error;
        return node;
    }
    std::string lastError;
};

TEST_F(NodePathTest, FindsNodesByNameAndIndexAmongNamesakes) {
    EXPECT_EQ(Find("UI Root"), root);
    EXPECT_EQ(Find("UI Root[1]"), secondRoot);
    EXPECT_EQ(Find("UI Root/Board/Word"), words[0]);
    EXPECT_EQ(Find("UI Root/Board/Word[0]"), words[0]);
    EXPECT_EQ(Find("UI Root/Board/Word[1]"), words[1]);
    EXPECT_EQ(Find("UI Root/Board/Word[2]"), words[2]) << "counted among namesakes, not all siblings";
    EXPECT_EQ(Find("UI Root/Board/Spacer"), spacer);
    EXPECT_EQ(Find("UI Root/Board/Slot[x]"), bracketed) << "brackets without a number are part of the name";
    EXPECT_EQ(Find("UI Root/Board/Particles/Burst/Spark"), particlesSpark) << "plain names first";
    // With no "Spark" left under Particles and Burst, the same path can only match through the
    // node whose own name is "Particles/Burst".
    particlesSpark->SetName("Flame");
    EXPECT_EQ(Find("UI Root/Board/Particles/Burst/Spark"), burstSpark) << "then names with a slash";
    spacer->SetActive(false);
    EXPECT_EQ(Find("UI Root/Board/Spacer"), spacer) << "inactive nodes are found too";
}

TEST_F(NodePathTest, AMissingStepIsNamedInTheError) {
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"", "the path is empty"},
        {"Root", "no node \"Root\" at the top"},
        {"UI Root/Bored/Word", "no node \"Bored\" below \"UI Root\""},
        {"UI Root/Board/Word[3]", "only 3 nodes \"Word\" below \"UI Root/Board\", so no [3]"},
        {"UI Root//Board", "an empty name below \"UI Root\" in \"UI Root//Board\""},
        {"UI Root/Board/", "an empty name below \"UI Root/Board\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.path), nullptr) << c.path;
        // Only the start of the message is compared. For "Word[3]" the three namesakes are
        // numbered 0 to 2, so 3 is the first index out of range.
        EXPECT_TRUE(lastError.starts_with(c.error)) << c.path << " → " << lastError;
    }
}

TEST_F(NodePathTest, OfWritesAPathThatFindsTheNodeAgain) {
    // An index is written only where siblings share the name: "UI Root" exists twice and gets [0],
    // although a search without it would find the same node, while Board stands alone and gets
    // none.
    EXPECT_EQ(NodePath::Of(*board), "UI Root[0]/Board");
    EXPECT_EQ(NodePath::Of(*words[2]), "UI Root[0]/Board/Word[2]");
    EXPECT_EQ(NodePath::Of(*spacer), "UI Root[0]/Board/Spacer");
    particlesSpark->SetName("Flame");  // else the slash makes the path ambiguous
    for (Node* node : {root, board, words[0], words[1], words[2], spacer, secondRoot, burstSpark})
        EXPECT_EQ(Find(NodePath::Of(*node)), node) << NodePath::Of(*node);
}

}  // namespace
}  // namespace engine
