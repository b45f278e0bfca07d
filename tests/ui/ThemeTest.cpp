// The theme palette: the dark look's text on its cards, the dark sprites it names, and Themed nodes
// following a switch of look, on screen at once and off screen when next shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/core.h>

#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"
#include "ui/Theme.h"

namespace {

// The path is built from this source file, so tests/ui plus two steps up leads to assets/sprites
// in the source tree.
const std::filesystem::path kSprites =
    std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets" / "sprites";

// A file that cannot be opened gives an empty string, so a search for a colour in it fails as an
// ordinary expectation.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adding 0.5 before the cast rounds to the nearest byte, so a channel made from 0x1F comes back as
// 1F. Alpha is left out, so two colours that differ in alpha alone compare equal here. The digits
// are upper case and the search in the sprites minds case, so the SVG files must write their
// colours that way too.
std::string Hex(engine::Color c) {
    const auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// Gives each test its own scene and an empty in-memory preference store, so a look switched on in
// one test is not stored for the next and the player's real settings stay out of it.
struct ThemeTest : testing::Test {
    void SetUp() override { engine::InstallPrefs(engine::PreferenceStore::InMemory()); }
    void TearDown() override { engine::InstallPrefs(nullptr); }
    engine::Scene scene;
};

// The ratio is (lighter + 0.05) / (darker + 0.05): white on black gives 1.05 / 0.05 = 21, and a
// colour on itself gives 1. Both orders of black and white are tried because the result must not
// depend on which argument is the text.
TEST_F(ThemeTest, ContrastFollowsTheLuminanceRatio) {
    EXPECT_NEAR(theme::Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-6);
    EXPECT_NEAR(theme::Contrast({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0, 1e-6);
    EXPECT_NEAR(theme::Contrast(palette::kTeal, palette::kTeal), 1.0, 1e-9);
    // #767676 on white is the lightest grey that reaches 4.5:1.
    EXPECT_NEAR(theme::Contrast(engine::Color::FromBytes(0x76, 0x76, 0x76), {1, 1, 1, 1}), 4.54, 0.01);
}

// The dark cards' faces are what the recolouring script writes; the text on them reads at 4.5:1 or more.
TEST_F(ThemeTest, DarkTextReadsOnTheDarkCardsAndRows) {
    // This is an ASSERT because the ratios below mean nothing once the sprite's face and kDarkCard
    // differ.
    ASSERT_NE(Read(kSprites / "dialog_dark.svg").find(Hex(theme::kDarkCard)), std::string::npos)
        << "dialog_dark.svg no longer has the face " << Hex(theme::kDarkCard);
    // The row's face is written out here, and the next line ties it to the sprite, so a recoloured
    // row must be changed in both places.
    const engine::Color row = engine::Color::FromBytes(0x1F, 0x31, 0x3B);
    ASSERT_NE(Read(kSprites / "dialog_row_dark.svg").find(Hex(row)), std::string::npos);
    theme::Dark(true, scene);
    for (const engine::Color light : {palette::kDeepBlue, palette::kSecondary}) {
        SCOPED_TRACE(Hex(light));
        const engine::Color dark = theme::TextColour(light);
        // Shows that the dark look really replaced the colour before its contrast is measured.
        EXPECT_NE(Hex(dark), Hex(light));
        EXPECT_GE(theme::Contrast(dark, theme::kDarkCard), 4.5);
        EXPECT_GE(theme::Contrast(dark, row), 4.5);
    }
}

TEST_F(ThemeTest, OnlyTheDarkLookChangesColoursAndSprites) {
    // The same ink at half alpha, to show below that the dark look swaps the colour but keeps the
    // transparency.
    const engine::Color faded{palette::kDeepBlue.r, palette::kDeepBlue.g, palette::kDeepBlue.b, 0.5f};
    EXPECT_EQ(Hex(theme::TextColour(palette::kDeepBlue)), Hex(palette::kDeepBlue));
    EXPECT_EQ(theme::SpriteName("dialog"), "dialog");
    theme::Dark(true, scene);
    EXPECT_TRUE(theme::Dark());
    EXPECT_EQ(theme::SpriteName("dialog"), "dialog_dark");
    EXPECT_EQ(theme::SpriteName("btn_hint"), "btn_hint") << "no dark variant: kept";
    EXPECT_EQ(Hex(theme::TextColour(palette::kWhite)), Hex(palette::kWhite));
    EXPECT_EQ(Hex(theme::TextColour(palette::kDeepBlue)), Hex(theme::kDarkInk));
    EXPECT_FLOAT_EQ(theme::TextColour(faded).a, 0.5f) << "the label's alpha is its own";
}

// The list holds the plain names, so both the plain file and the one with "_dark" added must exist
// for each.
TEST_F(ThemeTest, EveryDarkSpriteIsInTheAssets) {
    EXPECT_TRUE(std::is_sorted(theme::DarkSprites().begin(), theme::DarkSprites().end()))
        << "SpriteName searches the list";
    for (const std::string_view name : theme::DarkSprites()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(std::filesystem::is_regular_file(kSprites / (std::string(name) + ".svg")));
        EXPECT_TRUE(std::filesystem::is_regular_file(kSprites / (std::string(name) + "_dark.svg")));
    }
}

// A switch re-themes what is shown at once; a hidden page takes the look when it is shown again.
TEST_F(ThemeTest, ThemedNodesFollowTheSwitchShownOrHidden) {
    engine::Node& page = *scene.CreateNode("page");
    engine::Node& hidden = *scene.CreateNode("hidden");
    engine::Sprite& card = PageBuilder::SpriteNode(page, "card", "dialog", 0, 0, 100, 100);
    engine::Label& text = PageBuilder::Text(page, "text", "字", 0, 0, {.color = palette::kDeepBlue});
    engine::Label& white = PageBuilder::Text(page, "white", "字", 0, 0, {.color = palette::kWhite});
    engine::Sprite& row = PageBuilder::SpriteNode(hidden, "row", "dialog_row", 0, 0, 100, 100);
    // The page is switched off only after its row is built, so the change of look below finds it
    // hidden.
    hidden.SetActive(false);

    theme::Dark(true, scene);
    EXPECT_EQ(card.spriteName, "dialog_dark");
    EXPECT_EQ(Hex(text.color), Hex(theme::kDarkInk));
    EXPECT_EQ(Hex(white.color), Hex(palette::kWhite));
    // Showing the page is what must bring the row up to date, so its sprite is checked only after
    // this.
    hidden.SetActive(true);
    EXPECT_EQ(row.spriteName, "dialog_row_dark");

    theme::Dark(false, scene);
    EXPECT_EQ(card.spriteName, "dialog");
    EXPECT_EQ(Hex(text.color), Hex(palette::kDeepBlue));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs().GetInt("DarkTheme", -1), 0);
}

}  // namespace
