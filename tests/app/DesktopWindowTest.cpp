// The game in a real window on a virtual X server, handled from outside as a desktop player handles a
// window: resized to odd shapes, scrolled with the mouse wheel, switched to fullscreen with Alt+Enter,
// closed and opened again. The game's script takes the pictures; xdotool does what the player does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/PreferenceStore.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

using nlohmann::json;

// Plays a game script and a shell driver side by side: the script opens pages and writes dumps and
// screenshots, while the driver awaits a named screenshot and then acts on the window with
// xdotool. The screenshot is the signal between the two, and the script's wait after it is the
// time the action has to take effect. Once RunWithDriver has returned, the tests read node
// rectangles from the dumps and pixels from the pictures. Each test keeps its files in its own
// temporary folder and is skipped when the window tools are missing.
struct Size {
    int width, height;
};

// A missing or incomplete dump makes the parse throw, which fails the test at this point.
json Dump(const engine::TemporaryFolder& folder, const std::string& name) {
    return json::parse(ReadFile(folder / name));
}

// The casts drop fractions towards zero: 12.8 becomes 12 and -0.6 becomes 0. A node without a
// screenRect gives a default Box.
Box ScreenBox(const json& node) {
    if (!node.contains("screenRect")) return {};
    const json& rect = node["screenRect"];
    return {static_cast<int>(rect["x"].get<double>()), static_cast<int>(rect["y"].get<double>()),
            static_cast<int>(rect["width"].get<double>()), static_cast<int>(rect["height"].get<double>())};
}

// Adds up the differences of the three channels, so 0 means equal colours. From (36, 76, 101) to
// (38, 75, 101) it is 2 + 1 + 0 = 3.
int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The script is named relative to the folder and has to be written there first. The rest is
// appended unquoted, so it may hold several flags or none.
std::string Arguments(const engine::TemporaryFolder& folder, const std::string& script,
                      const std::string& rest) {
    return "--data-dir '" + (folder / "data").string() + "' --script '" + (folder / script).string() + "' " +
           rest;
}

// The round's whole board, the resource bar and the buttons lie inside every window, and the game's
// dark ground reaches every edge: no teal of the frame behind it, no strip of the clear colour.
TEST(DesktopWindowTest, EveryWindowShowsTheWholeBoardOnGroundThatReachesEveryEdge) {
    if (!HasWindowTools())
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps installs them)";
    // The largest size is also the last argument of RunWithDriver below; the two belong together
    // when either changes. A small window follows it, so shrinking is tried as well as growing.
    const std::vector<Size> sizes = {{300, 900}, {1200, 420}, {1270, 990}, {3840, 2160}, {320, 480}};
    engine::TemporaryFolder folder;
    // The first category's 6x6 board: as wide as every board.
    std::string script =
        "wait 0.8\ntap-node \"UI Root/Pages/HomePage/challenge_btn\"\nwait 1.5\n"
        "tap-node \"UI Root/Pages/ChallengeView/list/scrollview/ChallengeCategoryCell[0]\"\nwait 1.5\n"
        "tap-node \"UI Root/Pages/ChallengeLevelView/list/scrollview/ChallengeLevelCell[7]\"\nwait 2.0\n";
    std::string driver;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string n = std::to_string(i);
        // Script and driver step through the sizes in the same order, joined by the index. For
        // index 2 the script writes ready2.png and waits, the driver sees the file and resizes to
        // 1270×990, and then size2.json and size2.png are taken. The wait has to cover both the
        // resize and the new layout.
        script += "screenshot " + (folder / ("ready" + n + ".png")).string() + "\nwait 1.2\ndump " +
                  (folder / ("size" + n + ".json")).string() + "\nscreenshot " +
                  (folder / ("size" + n + ".png")).string() + "\n";
        // The backslashes pass $window on unexpanded inside quotes, for the driver's shell to fill
        // in.
        driver += "await ready" + n + ".png; xdotool windowsize \"$window\" " +
                  std::to_string(sizes[i].width) + " " + std::to_string(sizes[i].height) + "\n";
    }
    folder.WriteFile("sizes.txt", script + "quit\n");
    ASSERT_EQ(RunWithDriver(folder.Path(), Arguments(folder, "sizes.txt", "--seed 1"), driver, "3840x2160"),
              0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");

    const std::string tile = "UI Root/Pages/GamePage/wordSpace/Word";
    // On a board of 6x6 tiles, indices 0, 5, 30 and 35 are the four corners (30 = 5 * 6). With
    // those inside the window, the tiles between them are inside too.
    const std::vector<std::string> shown = {tile + "[0]/bg",
                                            tile + "[5]/bg",
                                            tile + "[30]/bg",
                                            tile + "[35]/bg",
                                            "UI Root/Frame/resourceBar",
                                            "UI Root/Pages/GamePage/back_btn",
                                            "UI Root/Pages/GamePage/share_btn",
                                            "UI Root/Pages/GamePage/hint_btn",
                                            "UI Root/Pages/GamePage/ads_btn"};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Size size = sizes[i];
        SCOPED_TRACE(testing::Message() << size.width << "×" << size.height);
        const json dump = Dump(folder, "size" + std::to_string(i) + ".json");
        const auto picture = LoadPng(folder / ("size" + std::to_string(i) + ".png"));
        ASSERT_TRUE(picture);
        // The pixel positions below are worked out from the requested size, so the picture has to
        // match it exactly. This also shows that the resize came before the screenshot.
        ASSERT_EQ(picture->width, size.width);
        ASSERT_EQ(picture->height, size.height);
        for (const std::string& path : shown) {
            const Box box = ScreenBox(DumpEntry(dump, path));
            // One pixel of slack allows for rounding: in a window 300 wide, a left edge at -1 and
            // a right edge at 301 pass, while 302 fails.
            EXPECT_TRUE(box.x >= -1 && box.y >= -1 && box.x + box.width <= size.width + 1 &&
                        box.y + box.height <= size.height + 1)
                << path << " at " << box.x << "," << box.y << " " << box.width << "×" << box.height;
        }
        for (const char* corner : {"[0]/bg", "[35]/bg"}) {
            const Box box = ScreenBox(DumpEntry(dump, tile + corner));
            // The sample lies off the tile's centre, a fifth in from the left and two thirds down.
            // For a tile of 100×90 at 10,20 that is the point 30,80.
            const Rgb face = picture->Around(box.x + box.width / 5, box.y + box.height * 2 / 3, 1);
            EXPECT_TRUE(face.r > 200 && face.g > 180) << "a cream tile face at " << corner;
        }
        // Along the four edges, two pixels in.
        const Rgb clear{36, 76, 101};
        int teal = 0, bare = 0, samples = 0;
        const auto sample = [&](int x, int y) {
            const Rgb pixel = picture->At(x, y);
            // Each comparison adds 0 or 1. The clear colour is not teal by this test, as 76 + 8 =
            // 84 is below 101, whereas a pixel with green and blue both at 110 is. The two counts
            // therefore catch different failures.
            teal += pixel.g + 8 > pixel.b;  // the ground is a clear blue, the frame behind it teal
            bare += Distance(pixel, clear) <= 3;
            ++samples;
        };
        // The comma runs both calls at each step, one for each of two opposite edges. At a width
        // of 300, x goes from 2 to 296 in 43 steps, which makes 86 samples. The last row is height
        // - 1, so height - 3 is two pixels in.
        for (int x = 2; x < size.width - 2; x += 7) sample(x, 2), sample(x, size.height - 3);
        for (int y = 2; y < size.height - 2; y += 7) sample(2, y), sample(size.width - 3, y);
        EXPECT_EQ(teal, 0) << "of " << samples << " edge pixels, teal ones";
        EXPECT_EQ(bare, 0) << "of " << samples << " edge pixels, ones of the clear colour";
    }
}

// Three notches of the wheel down over a list move its content up; over the stage list and the board
// sizes alike.
TEST(DesktopWindowTest, TheMouseWheelScrollsTheListUnderThePointer) {
    if (!HasWindowTools())
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps installs them)";
    engine::TemporaryFolder folder;
    // The name begins the list's file names, open holds the script lines that lead to the list,
    // and firstRow is the node whose movement is measured.
    struct List {
        std::string name, open, firstRow;
    };
    // The order matters: one game run visits both lists, so the second entry starts with the back
    // key to leave the stage list.
    const std::vector<List> lists = {
        {"stages", "tap-node \"UI Root/Pages/HomePage/play_btn\"\n",
         "UI Root/Pages/StageView/scrollview/StageCell[0]/spr_card"},
        {"sizes",
         "key back\nwait 1.5\ntap-node \"UI Root/Pages/HomePage/challenge_btn\"\nwait 1.5\n"
         "tap-node \"UI Root/Pages/ChallengeView/list/scrollview/ChallengeCategoryCell[0]\"\n",
         "UI Root/Pages/ChallengeLevelView/list/scrollview/ChallengeLevelCell[0]/body/bg"},
    };
    std::string script = "wait 0.8\n", driver;
    for (const List& list : lists) {
        const auto at = [&](const std::string& what) { return (folder / (list.name + what)).string(); };
        // The dump is written before the screenshot because the driver awaits the screenshot. The
        // other way round, the wheel could already have turned when the first positions are taken.
        script += list.open + "wait 1.5\ndump " + at("0.json") + "\nscreenshot " + at("0.png") +
                  "\nwait 1.5\ndump " + at("1.json") + "\nscreenshot " + at("1.png") + "\n";
        // Over the middle of the window, where every list has rows.
        driver += "await " + list.name +
                  "0.png\neval \"$(xdotool getwindowgeometry --shell \"$window\")\"\n"
                  "xdotool mousemove --window \"$window\" $((WIDTH / 2)) $((HEIGHT / 2))\n"
                  "xdotool click --repeat 3 --delay 60 5\n";
    }
    folder.WriteFile("wheel.txt", script + "quit\n");
    ASSERT_EQ(RunWithDriver(folder.Path(), Arguments(folder, "wheel.txt", "--seed 3"), driver), 0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");

    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        const json before = Dump(folder, list.name + "0.json"), after = Dump(folder, list.name + "1.json");
        // Here y grows upwards, so content that moves up gives a positive difference: from -200 to
        // 40 is 240, well over the 150 asked for.
        const double moved = DumpEntry(after, list.firstRow)["rect"]["y"].get<double>() -
                             DumpEntry(before, list.firstRow)["rect"]["y"].get<double>();
        EXPECT_GT(moved, 150) << "design units up";
        const auto first = LoadPng(folder / (list.name + "0.png")),
                   second = LoadPng(folder / (list.name + "1.png"));
        ASSERT_TRUE(first && second);
        // The rows drawn in the middle of the window are other rows now.
        const Box area{0, first->height / 4, first->width, first->height / 2};
        // Every third pixel both ways is compared over the middle half of the height. A 540×960
        // window gives 180 * 160 = 28,800 samples, of which more than 2,880 have to differ by over
        // 40.
        int changed = 0, pixels = 0;
        for (int y = area.y; y < area.y + area.height; y += 3)
            for (int x = area.x; x < area.x + area.width; x += 3, ++pixels)
                changed += Distance(first->At(x, y), second->At(x, y)) > 40;
        EXPECT_GT(changed, pixels / 10) << "of " << pixels << " pixels in the list, changed ones";
    }
}

// Alt+Enter fills the screen and gives the window back; the window's size and position survive a restart,
// and a remembered size that fits no display opens the default window.
TEST(DesktopWindowTest, AltEnterTogglesFullscreenAndTheWindowIsRememberedAcrossStarts) {
    if (!HasWindowTools())
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps installs them)";
    engine::TemporaryFolder folder;
    const auto at = [&](const char* name) { return (folder / name).string(); };
    // Three ready pictures pace the driver: fullscreen after the first, back to a window after the
    // second, resize and move after the third. windowed.json is dumped before ready2.png, so it
    // shows the size Alt+Enter restored and not the 700×500 that follows. The last wait lets the
    // new size and position reach the game before it quits.
    folder.WriteFile("toggle.txt", "wait 0.8\nscreenshot " + at("ready0.png") + "\nwait 1.0\ndump " +
                                       at("full.json") + "\nscreenshot " + at("full.png") +
                                       "\nwait 0.3\nscreenshot " + at("ready1.png") + "\nwait 1.0\ndump " +
                                       at("windowed.json") + "\nscreenshot " + at("ready2.png") +
                                       "\nwait 1.5\nquit\n");
    ASSERT_EQ(RunWithDriver(
                  folder.Path(), Arguments(folder, "toggle.txt", ""),
                  "await ready0.png; xdotool key --window \"$window\" alt+Return\n"
                  "await ready1.png; xdotool key --window \"$window\" alt+Return\n"
                  "await ready2.png; xdotool windowsize \"$window\" 700 500 windowmove \"$window\" 100 60\n"),
              0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");
    const json full = Dump(folder, "full.json");
    // No screen size was passed to RunWithDriver, so this relies on its default screen being
    // 1280×1024, which a fullscreen window has to fill.
    EXPECT_EQ(full["screen"]["width"], 1280);
    EXPECT_EQ(full["screen"]["height"], 1024);
    const auto fullPicture = LoadPng(folder / "full.png");
    ASSERT_TRUE(fullPicture);
    EXPECT_EQ(fullPicture->width, 1280);
    // The home page drawn to the screen's corners.
    for (const auto& [x, y] : {std::pair{3, 3}, {1276, 1020}})
        EXPECT_GT(fullPicture->At(x, y).b, 40) << x << "," << y;
    const json windowed = Dump(folder, "windowed.json");
    EXPECT_EQ(windowed["screen"]["width"], 540);
    EXPECT_EQ(windowed["screen"]["height"], 960);

    // This start shares the data folder and passes no window size, so 700×500 at 100,60 can only
    // come from what the first start stored. The wait after the picture keeps the window open
    // while the driver asks for its geometry.
    folder.WriteFile("again.txt", "wait 0.5\nscreenshot " + at("again.png") + "\nwait 0.3\nquit\n");
    ASSERT_EQ(
        RunWithDriver(folder.Path(), Arguments(folder, "again.txt", ""),
                      "await again.png; xdotool getwindowgeometry \"$window\" > \"$DIR/geometry.txt\"\n"),
        0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");
    const auto again = LoadPng(folder / "again.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 700);
    EXPECT_EQ(again->height, 500);
    EXPECT_NE(ReadFile(folder / "geometry.txt").find("Position: 100,60"), std::string::npos)
        << ReadFile(folder / "geometry.txt");

    {
        // The inner block lets go of the store before the game opens the same file. 5000×4000 is
        // larger than the 1280×1024 screen in both directions.
        const auto prefs = engine::PreferenceStore::Open(folder / "data" / "prefs.db");
        prefs->SetInt("window_width", 5000);
        prefs->SetInt("window_height", 4000);
    }
    ASSERT_EQ(RunWithDriver(folder.Path(), Arguments(folder, "again.txt", ""), "await again.png\n"), 0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");
    // The previous start left a picture of this name 700 pixels wide, so the widths tell the two
    // apart.
    const auto fallback = LoadPng(folder / "again.png");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->width, 540) << "a size no display holds opens the default window";
    EXPECT_EQ(fallback->height, 960);
}

}  // namespace
}  // namespace apptest
