// Runs the widget gallery headless through the automation driver, and checks what it drew against
// what its scene dump says is where.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kControls = "UI Root/Gallery/Controls";

// Each test plays its scripts in a fresh folder, which also takes the data, pictures and dumps.
// `folder` comes before `output`, whose initialiser needs it.
struct GalleryTest : testing::Test {
    engine::TemporaryFolder folder;
    fs::path output = folder / "output.txt";

    // Plays the script into the gallery; the exit code.
    int Play(const std::string& script) {
        // The script's file name is part of the error messages that the failing-script test looks
        // for, so the two must change together.
        const fs::path file = folder.WriteFile("tour.txt", script);
        return RunTallyfern("--headless --demo widgets --fixed-dt 0.016 --data-dir '" +
                                (folder / "data").string() + "' --script '" + file.string() + "'",
                            output);
    }
    // A file of the test's folder, quoted for a script.
    std::string Quoted(const std::string& name) const { return "\"" + (folder / name).string() + "\""; }

    // Only of use after a Play whose script dumped to this name; text that is no JSON makes the
    // parse throw, which fails the test.
    json Dump(const std::string& name) const { return json::parse(ReadFile(folder / name)); }
};

// The position is floored and the size rounded: x 10.7 with width 20.6 gives 10 and 21. Flooring
// also takes -0.5 to -1, where a plain cast would give 0.
Box PixelBox(const json& rect) {
    const auto x = static_cast<int>(std::floor(rect["x"].get<double>()));
    const auto y = static_cast<int>(std::floor(rect["y"].get<double>()));
    return {x, y, static_cast<int>(std::lround(rect["width"].get<double>())),
            static_cast<int>(std::lround(rect["height"].get<double>()))};
}

// A rectangle of the dump in design units (y up, origin at the centre) as pixels.
Box DesignToPixels(const json& dump, const json& rect) {
    const double ppu = dump["pixelsPerUnit"];
    const double width = dump["screen"]["width"], height = dump["screen"]["height"];
    const double x = rect["x"], y = rect["y"];
    // Pixels count down from the top left, so the upper edge, y + height, becomes the pixel y. On
    // a 720x1280 screen at 1 pixel per unit, a rectangle at (-100, 50) of 200x40 lands at (260,
    // 550) with the same size.
    return PixelBox({{"x", width / 2 + x * ppu},
                     {"y", height / 2 - (y + rect["height"].get<double>()) * ppu},
                     {"width", rect["width"].get<double>() * ppu},
                     {"height", rect["height"].get<double>() * ppu}});
}

// Where the node's widget shows: its rectangle, cut by its clipping panel and the screen.
Box VisibleBox(const json& dump, const json& node) {
    // `screenRect` is in pixels already, while `clip` is in design units and has to be converted
    // before the two can be intersected. A node without a clip is cut by the screen alone.
    Box box = PixelBox(node["screenRect"]);
    if (node.contains("clip")) box = box.Intersect(DesignToPixels(dump, node["clip"]));
    return box.Intersect({0, 0, dump["screen"]["width"], dump["screen"]["height"]});
}

Rgb CentreColour(const Picture& picture, const json& node) {
    // Takes the middle of the whole rectangle, not of its visible part, so the node asked for must
    // be in sight there.
    const Box box = PixelBox(node["screenRect"]);
    return picture.Around(box.x + box.width / 2, box.y + box.height / 2);
}

TEST_F(GalleryTest, EveryVisibleLabelHasInkAndSpritesShowTheirColours) {
    // The picture and the dump are taken one right after the other, so that the rectangles fit the
    // pixels. The script has no quit, and the run must still end with 0.
    ASSERT_EQ(Play("wait 0.1\nscreenshot " + Quoted("gallery.png") + "\ndump " + Quoted("gallery.json")), 0)
        << ReadFile(output);
    const auto picture = LoadPng(folder / "gallery.png");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 720);
    ASSERT_EQ(picture->height, 1280);
    const json dump = Dump("gallery.json");

    int checked = 0;
    for (const json& node : dump["nodes"]) {
        // The test for `text` comes first: most keys are read with [], which on a const json must
        // not be used for a missing key.
        if (!node.contains("text") || !node["active"] || node["alpha"] < 0.5) continue;
        const std::string text = node["text"];
        // Holds for an empty text as well as for one of spaces only; neither has ink to find.
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        const Box full = PixelBox(node["screenRect"]);
        const Box visible = VisibleBox(dump, node);
        // A label of 100x20 has an area of 2000 and needs 1800 in sight, so one cut to 100x17 is
        // left out.
        if (visible.Area() < full.Area() * 9 / 10) continue;  // scrolled or clipped out of sight
        ++checked;
        EXPECT_GT(InkShare(*picture, visible), 0.03) << node["path"] << " \"" << text << "\"";
    }
    // Without this floor, the loop would also pass if its filters skipped every label.
    EXPECT_GE(checked, 40) << "labels whose ink was checked";

    const auto colour = [&](const std::string& path) {
        return CentreColour(*picture, DumpEntry(dump, path));
    };
    const Rgb star = colour("UI Root/Gallery/Sprites/Star[0]");
    EXPECT_TRUE(star.r > 200 && star.g > 150 && star.b < 110)
        << "a yellow star: " << star.r << "," << star.g << "," << star.b;
    const Rgb darkStar = colour("UI Root/Gallery/Sprites/Star[2]");
    // Grey has its three channels close together, so a small spread stands for grey and a large
    // one for a strong colour.
    EXPECT_LT(darkStar.Spread(), 60) << "the unearned star is grey";
    const Rgb fill = colour("UI Root/Gallery/List/Scroll/Row[0]/Fill");
    EXPECT_TRUE(fill.r > 200 && fill.g > 170 && fill.b < 120) << "the progress bar is gold";
    const Rgb hint = colour("UI Root/Gallery/Sprites/RoundButton[2]");
    const Rgb greyed = colour("UI Root/Gallery/Sprites/Greyed");
    // The coloured button is checked too, since the low spread of its copy means something only if
    // the original has a high one.
    EXPECT_GT(hint.Spread(), 40) << "the hint button is yellow";
    EXPECT_LT(greyed.Spread(), 16) << "its greyed copy is grey";
    const Rgb row = colour("UI Root/Gallery/List/Scroll/Row[0]/Background");
    // The bounds on sums are averages per channel: over 220 for pale here, under 110 for dark
    // below.
    EXPECT_GT(row.r + row.g + row.b, 3 * 220) << "the list rows are pale";
    const Rgb card = colour("UI Root/Gallery/Labels");
    EXPECT_LT(card.r + card.g + card.b, 3 * 110) << "the label card is dark";
}

TEST_F(GalleryTest, ScriptedInputDrivesTheWidgetsThroughTheEventPath) {
    // Opens a quote that each use closes after the widget's name, so adding /Button\" gives one
    // quoted path.
    const std::string controls = std::string("\"") + kControls;
    // The order matters: the first dump precedes all input, two taps must be counted as 2, and the
    // checkmark is seen on before the tap that turns it off. The wait after the drag gives the
    // list time to move before the second dump.
    ASSERT_EQ(Play("dump " + Quoted("before.json") +
                   "\n"
                   "tap-node " +
                   controls +
                   "/Button\"\n"
                   "tap-node " +
                   controls +
                   "/Button\"\n"
                   "expect-text " +
                   controls +
                   "/Toast/Label\" \"点击了 2 次\"\n"
                   "expect-active " +
                   controls +
                   "/Toggle/Checkmark\" 1\n"
                   "tap-node " +
                   controls +
                   "/Toggle\"\n"
                   "expect-active " +
                   controls +
                   "/Toggle/Checkmark\" 0\n"
                   "expect-text " +
                   controls +
                   "/Toggle/State\" 关\n"
                   "drag-nodes \"UI Root/Gallery/List/Scroll/Row[2]\" \"UI Root/Gallery/List/Title\"\n"
                   "wait 1\n"
                   "dump " +
                   Quoted("after.json") +
                   "\n"
                   "quit\n"),
              0)
        << ReadFile(output);
    // Reads y, the lower edge in design units. Only the difference between the two dumps counts,
    // so either edge would do.
    const auto rowTop = [](const json& dump) {
        return DumpEntry(dump, "UI Root/Gallery/List/Scroll/Row[0]/Background")
            .at("rect")
            .at("y")
            .get<double>();
    };
    // With y pointing up, content that scrolls up gains y; it must gain more than 40 units.
    EXPECT_GT(rowTop(Dump("after.json")), rowTop(Dump("before.json")) + 40)
        << "the drag scrolled the list up";
}

TEST_F(GalleryTest, AFailingScriptEndsTheRunNamingItsLine) {
    EXPECT_EQ(Play("wait 0\n\nexpect-text \"UI Root/Gallery/Controls/Toast/Label\" \"点击了 9 次\"\nquit\n"),
              3);
    EXPECT_NE(ReadFile(output).find("tour.txt:3: expect-text: \"UI Root/Gallery/Controls/Toast/Label\" reads "
                                    "\"点击了 0 次\", not \"点击了 9 次\""),
              std::string::npos)
        << ReadFile(output);

    EXPECT_EQ(Play("wait 0\nfly away\n"), 3);
    EXPECT_NE(ReadFile(output).find("tour.txt:2: unknown command \"fly\""), std::string::npos)
        << ReadFile(output);

    // The message names the first part of the path that is missing and the deepest node that was
    // found above it.
    EXPECT_EQ(Play("tap-node \"UI Root/Gallery/Nowhere\"\n"), 3);
    EXPECT_NE(ReadFile(output).find("tour.txt:1: no node \"Nowhere\" below \"UI Root/Gallery\""),
              std::string::npos)
        << ReadFile(output);
}

}  // namespace
}  // namespace apptest
