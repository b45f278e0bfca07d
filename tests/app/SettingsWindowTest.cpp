// The settings dialog in real windows on a virtual X server, as small as a phone's and smaller: the card
// fits, the mouse wheel scrolls its rows up to the last one, and the back key closes it in one step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

using nlohmann::json;

constexpr const char* kCard = "UI Root/Pages/SettingsPage/card/";

// Casting cuts off the fraction, so an edge can land up to a pixel away from the drawn one; Inside
// allows for that.
Box ScreenBox(const json& node) {
    const json& rect = node["screenRect"];
    return {static_cast<int>(rect["x"].get<double>()), static_cast<int>(rect["y"].get<double>()),
            static_cast<int>(rect["width"].get<double>()), static_cast<int>(rect["height"].get<double>())};
}

// One pixel of slack on each edge absorbs the rounding: in a 320 wide window a box from -1 to 321
// still passes, one from -2 does not.
bool Inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 &&
           inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
}

TEST(SettingsWindow, TheCardFitsSmallWindowsAndTheWheelBringsUpItsLastRow) {
    if (!HasWindowTools())
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps installs them)";
    struct Size {
        int width, height;
    };
    // Both sizes are tried in one run of the game, so each round of the script must end on the
    // home page, where the next one begins.
    const std::vector<Size> sizes = {{540, 960}, {320, 480}};
    engine::TemporaryFolder folder;
    const auto at = [&folder](const std::string& name) { return (folder / name).string(); };
    std::string script = "wait 0.8\n", driver;
    // Two scripts are built to run in step, with screenshots as the signals: the game writes one
    // and then waits, and the driver acts once that file is there. The dump comes before the
    // "open" screenshot, so it records the rows before the wheel can move them.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string n = std::to_string(i);
        // Resized first, then the dialog opened; three wheel notches over its rows; the last row tapped.
        script +=
            "screenshot " + at("resize" + n + ".png") + "\nwait 1.2\n" +
            "tap-node \"UI Root/Pages/HomePage/settings_btn\"\nwait 0.8\ndump " + at("open" + n + ".json") +
            "\nscreenshot " + at("open" + n + ".png") + "\nwait 1.5\ndump " + at("wheel" + n + ".json") +
            "\ntap-node \"" + kCard +
            "rows/about_btn\"\nwait 0.8\nexpect-active \"UI Root/Pages/AboutPage\" 1\n" +
            "key back\nwait 0.6\nexpect-active \"UI Root/Pages/SettingsPage\" 1\nkey back\nwait 0.6\n" +
            "expect-active \"UI Root/Pages/SettingsPage\" 0\nexpect-active \"UI Root/Pages/HomePage\" 1\n";
        // The window's size is asked for again after the resize, so WIDTH / 2 and HEIGHT / 2 hit
        // the new middle, 160 and 240 at 320×480. Button 5 is the wheel turned down.
        driver += "await resize" + n + ".png; xdotool windowsize \"$window\" " +
                  std::to_string(sizes[i].width) + " " + std::to_string(sizes[i].height) + "\nawait open" +
                  n +
                  ".png\neval \"$(xdotool getwindowgeometry --shell \"$window\")\"\n"
                  "xdotool mousemove --window \"$window\" $((WIDTH / 2)) $((HEIGHT / 2))\n"
                  "xdotool click --repeat 3 --delay 60 5\n";
    }
    folder.WriteFile("settings.txt", script + "quit\n");
    const std::string arguments = "--data-dir '" + (folder / "data").string() + "' --script '" +
                                  (folder / "settings.txt").string() + "'";
    // A failed run must stop the test here, since the dumps parsed below may not have been
    // written.
    ASSERT_EQ(RunWithDriver(folder.Path(), arguments, driver), 0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Box window{0, 0, sizes[i].width, sizes[i].height};
        SCOPED_TRACE(testing::Message() << window.width << "×" << window.height);
        const json open = json::parse(ReadFile(folder / ("open" + std::to_string(i) + ".json")));
        const json wheeled = json::parse(ReadFile(folder / ("wheel" + std::to_string(i) + ".json")));
        // Shows that the resize had reached the game before the dump; otherwise the card would be
        // measured in the old window.
        EXPECT_EQ(open["screen"]["width"], window.width);
        EXPECT_TRUE(Inside(ScreenBox(DumpEntry(open, std::string(kCard) + "frame")), window));
        // The last row starts below the rows' clip and ends inside it, in sight.
        const json& before = DumpEntry(open, std::string(kCard) + "rows/about_btn");
        const json& after = DumpEntry(wheeled, std::string(kCard) + "rows/about_btn");
        const json& clip = after["clip"];
        // In "rect" y grows upwards, so a row hidden under the list has a smaller y than the
        // clip's lower edge. Scrolling down raises it past that edge, less one unit of tolerance.
        EXPECT_LT(before["rect"]["y"].get<double>(), clip["y"].get<double>());
        EXPECT_GE(after["rect"]["y"].get<double>(), clip["y"].get<double>() - 1);
        EXPECT_TRUE(Inside(ScreenBox(after), window));
    }
}

}  // namespace
}  // namespace apptest
