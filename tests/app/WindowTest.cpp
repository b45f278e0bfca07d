// Runs the game in a real window on a virtual X server (Xvfb), driven by a script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

using nlohmann::json;

// The average colour over the middle of the node's rectangle, in the picture's pixels.
Rgb Middle(const Picture& picture, const json& node) {
    const json& rect = node["screenRect"];
    // Half the size is added before the cast, so the centre is cut down to a whole pixel: x 100
    // with width 51 gives 125.
    return picture.Around(static_cast<int>(rect["x"].get<double>() + rect["width"].get<double>() / 2),
                          static_cast<int>(rect["y"].get<double>() + rect["height"].get<double>() / 2), 4);
}

// The scripted run leaves a layout dump and two screenshots in the temporary folder, one from
// before the tap and one from after it. Once the run has returned, the test compares the colour at
// the same spot in both pictures.
TEST(WindowTest, ATapOnTheToggleShowsInTheWindow) {
    // `command -v` exits non-zero when the program is not found, so a machine without xvfb-run
    // skips this test instead of failing it.
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
    engine::TemporaryFolder folder;
    const auto file = [&](const char* name) { return "\"" + (folder / name).string() + "\""; };
    // Only the opening quote is here. Each use adds the rest of the path and the closing quote, so
    // one prefix names both the toggle and its Checkmark child.
    const std::string toggle = "\"UI Root/Gallery/Controls/Toggle";
    // The order matters: the dump and on.png must come before the tap, while the check mark is
    // still shown. The wait after the tap gives the toggle time to change before its state is
    // checked and off.png is taken.
    const auto script = folder.WriteFile("tap.txt",
                                         "wait 0.1\n"
                                         "dump " +
                                             file("window.json") +
                                             "\n"
                                             "screenshot " +
                                             file("on.png") +
                                             "\n"
                                             "tap-node " +
                                             toggle +
                                             "\"\n"
                                             "wait 0.4\n"
                                             "expect-active " +
                                             toggle +
                                             "/Checkmark\" 0\n"
                                             "screenshot " +
                                             file("off.png") +
                                             "\n"
                                             "quit\n");
    const auto output = folder / "output.txt";
    // Under the sanitizers the windowed run skips the leak check: the X11 libraries SDL loads are unloaded
    // before it, so their own start-up allocations cannot even be named, let alone suppressed.
    ASSERT_EQ(RunTallyfern("--demo widgets --fixed-dt 0.016 --data-dir '" + (folder / "data").string() +
                               "' --script '" + script.string() + "'",
                           output,
                           "xvfb-run -a -s '-screen 0 1280x1024x24' env SDL_RENDER_DRIVER=software "
                           "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0"),
              0)
        << ReadFile(output);
    EXPECT_EQ(ReadFile(output).find("headless"), std::string::npos)
        << "a real window, not the offscreen surface";

    const json dump = json::parse(ReadFile(folder / "window.json"));
    const auto on = LoadPng(folder / "on.png");
    const auto off = LoadPng(folder / "off.png");
    // Both pictures must have loaded, since they are dereferenced from here on.
    ASSERT_TRUE(on && off);
    // Equal sizes mean that a screenRect from the dump can be used directly as pixel coordinates
    // in the pictures.
    EXPECT_EQ(on->width, dump["screen"]["width"]);
    EXPECT_EQ(on->height, dump["screen"]["height"]);

    const json& checkmark = DumpEntry(dump, "UI Root/Gallery/Controls/Toggle/Checkmark");
    // The rectangle comes from the dump made before the tap and serves for both pictures.
    const Rgb checked = Middle(*on, checkmark), cleared = Middle(*off, checkmark);
    // The margins make the check depend on a clear tint, not on exact colours: with red at 100,
    // green must be above 140.
    EXPECT_GT(checked.g, checked.r + 40) << "the green check mark is shown";
    EXPECT_GT(cleared.r, cleared.b + 30)
        << "then only the tan box: " << cleared.r << "," << cleared.g << "," << cleared.b;
}

}  // namespace
}  // namespace apptest
