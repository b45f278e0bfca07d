/*
 * Builds a small UI tree and checks the JSON written about it: paths, components, text, colours
 * and rectangles in design units and on the screen. Positions, scales, pivots and alphas are
 * chosen so that each expected number can be worked out by hand. The file test then checks that
 * the same dump reaches the disk, or that failure is reported.
 */
#include "engine/automation/SceneDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

using nlohmann::json;

// The pointer leads into the dump, so the dump must outlive it. A missing path records a failure
// and gives null, which callers check before going on.
const json* EntryOf(const json& dump, std::string_view path) {
    for (const json& node : dump["nodes"])
        if (node["path"] == path) return &node;
    ADD_FAILURE() << "no entry " << path;
    return nullptr;
}

// UI Root > Card (a clipping panel at half alpha) > Title (label), Star (sprite), Star, Empty (no widget,
// inactive).
struct SceneDumpTest : testing::Test {
    Scene scene;
    Node* root = scene.CreateNode("UI Root");
    Node* card = scene.CreateNode("Card", root);

    void SetUp() override {
        // One pixel to a design unit, with the design origin at the screen's centre, (360, 640).
        Screen::SetSize(720, 1280);
        root->AddComponent<Camera>();
        root->AddComponent<UIRoot>();
        card->SetLocalPosition({100, 50, 0});
        auto& panel = card->AddComponent<Panel>();
        panel.alpha = 0.5f;
        panel.clipping = Panel::Clipping::Clip;
        panel.baseClipRegion = {0, 0, 400, 100};
        auto& title = scene.CreateNode("Title", card)->AddComponent<Label>();
        title.width = 200;
        title.height = 40;
        // The alpha byte 204 is 204 / 255 = 0.8.
        title.color = Color::FromBytes(0x81, 0x79, 0x4D, 204);
        title.SetText("[E7D72E]金币[-] ×120");
        for (int i = 0; i < 2; ++i) {
            Node* star = scene.CreateNode("Star", card);
            // The stars stand at -100 and 100 within the card, which is itself at 100, so they
            // land at 0 and 200.
            star->SetLocalPosition({-100.f + 200 * i, 0, 0});
            star->SetLocalScale({2, 2, 1});
            auto& sprite = star->AddComponent<Sprite>();
            sprite.spriteName = "icon_star";
            sprite.width = sprite.height = 32;
            sprite.pivot = Pivot::BottomLeft;
        }
        scene.CreateNode("Empty", card)->SetActive(false);
    }
};

TEST_F(SceneDumpTest, ListsEveryNodeWithWhatItShows) {
    const json dump = SceneDump::Build(scene);
    EXPECT_EQ(dump["screen"], json({{"width", 720}, {"height", 1280}}));
    EXPECT_EQ(dump["pixelsPerUnit"], 1.0);
    // The root, the card, the title, two stars and the inactive Empty: inactive nodes are listed
    // too.
    ASSERT_EQ(dump["nodes"].size(), 6u);
    EXPECT_EQ(dump["nodes"][0]["path"], "UI Root");
    EXPECT_EQ(dump["nodes"][0]["components"], json({"Camera", "UIRoot"}));
    EXPECT_FALSE(dump["nodes"][0].contains("rect")) << "no widget, no rectangle";

    const json* title = EntryOf(dump, "UI Root/Card/Title");
    ASSERT_TRUE(title);
    EXPECT_EQ((*title)["text"], "金币 ×120");
    EXPECT_EQ((*title)["components"], json({"Label"}));
    // The title is centred on the card's (100, 50), so its corner is (100 - 200 / 2, 50 - 40 / 2)
    // = (0, 30).
    EXPECT_EQ((*title)["rect"], json({{"x", 0}, {"y", 30}, {"width", 200}, {"height", 40}}));
    // Screen y runs downwards from the top: the title's upper edge at 30 + 40 = 70 becomes 640 -
    // 70 = 570.
    EXPECT_EQ((*title)["screenRect"], json({{"x", 360}, {"y", 570}, {"width", 200}, {"height", 40}}));
    // The clip region is 400 by 100 around the card's position, so it starts at (100 - 200, 50 -
    // 50).
    EXPECT_EQ((*title)["clip"], json({{"x", -100}, {"y", 0}, {"width", 400}, {"height", 100}}));
    EXPECT_EQ((*title)["color"], "81794D");
    EXPECT_EQ((*title)["alpha"], 0.4) << "own 0.8 times the card's 0.5";

    const json* secondStar = EntryOf(dump, "UI Root/Card/Star[1]");
    ASSERT_TRUE(secondStar);
    EXPECT_EQ((*secondStar)["sprite"], "icon_star");
    // The pivot is the bottom left, so the corner is the star's own position, and the scale of 2
    // turns 32 into 64.
    EXPECT_EQ((*secondStar)["rect"], json({{"x", 200}, {"y", 50}, {"width", 64}, {"height", 64}}))
        << "scaled, placed by its pivot";
    ASSERT_TRUE(EntryOf(dump, "UI Root/Card/Star[0]"));

    const json* empty = EntryOf(dump, "UI Root/Card/Empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)["active"], false);
    EXPECT_EQ((*EntryOf(dump, "UI Root/Card"))["active"], true);
}

TEST_F(SceneDumpTest, WritesTheFileOrSaysWhyNot) {
    TemporaryFolder folder;
    ASSERT_TRUE(SceneDump::Write(scene, folder / "scene.json"));
    EXPECT_EQ(json::parse(folder.ReadFile("scene.json"))["nodes"].size(), 6u);
    // The folder does not exist, and writing does not create it.
    EXPECT_FALSE(SceneDump::Write(scene, folder / "missing/scene.json"));
}

}  // namespace
}  // namespace engine
