// The game in a real window on a virtual X server, played with input from outside the program: xdotool
// clicks Play, the first group and its first level, and drags over the board, as a player's mouse would.
// The game's script only takes pictures; each one tells the driver that the game has reached that point.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

using nlohmann::json;

bool Installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// The colour of a tile's face beside its character (a fifth in from the left, two thirds down).
Rgb Face(const Picture& picture, const json& node) {
    const json& rect = node["screenRect"];
    return picture.Around(static_cast<int>(rect["x"].get<double>() + rect["width"].get<double>() / 5),
                          static_cast<int>(rect["y"].get<double>() + rect["height"].get<double>() * 2 / 3),
                          3);
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(OutsideInputTest, ClicksAndADragFromXdotoolPlayTheGameInItsWindow) {
    if (!Installed("xvfb-run") || !Installed("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps installs them)";
    engine::TemporaryFolder folder;
    const auto at = [&](const char* name) { return (folder / name).string(); };
    const std::string tile = "UI Root/Pages/GamePage/wordSpace/Word";
    folder.WriteFile("pictures.txt", "wait 1.0\nscreenshot " + at("home.png") +
                                         "\n"
                                         "wait 2.0\nscreenshot " +
                                         at("stages.png") +
                                         "\n"
                                         "wait 2.0\nscreenshot " +
                                         at("levels.png") +
                                         "\n"
                                         "wait 2.5\nscreenshot " +
                                         at("board.png") +
                                         "\n"
                                         "wait 1.5\ndump " +
                                         at("drag.json") + "\nscreenshot " + at("drag.png") +
                                         "\n"
                                         "wait 1.0\nquit\n");
    // Design points (origin at the centre, y up) become window pixels through the window's geometry.
    folder.WriteFile("drive.sh", R"sh(#!/bin/sh
set -eu
"$GAME" --seed 7 --data-dir "$DIR/data" --script "$DIR/pictures.txt" > "$DIR/game.txt" 2>&1 &
game=$!
window=$(xdotool search --sync --class com.korvalen.tallyfern | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN { s = h / 1280; printf "%d %d", w / 2 + x * s, h / 2 - y * s }'; }
await() { while [ ! -s "$DIR/$1" ]; do kill -0 "$game" 2> /dev/null || exit 1; sleep 0.05; done; }
await home.png;   xdotool mousemove --window "$window" $(at 0 -40) click 1
await stages.png; xdotool mousemove --window "$window" $(at 0 250) click 1
await levels.png; xdotool mousemove --window "$window" $(at 0 376) click 1
await board.png
xdotool mousemove --window "$window" $(at -226 306) mousedown 1
for x in -180 -130 -80 -30 0; do xdotool mousemove --window "$window" $(at "$x" 306); sleep 0.05; done
await drag.png;   xdotool mouseup 1
wait "$game"
)sh");
    const std::string command =
        "xvfb-run -a -s '-screen 0 1280x1024x24' env SDL_RENDER_DRIVER=software "
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 GAME='" TALLYFERN_BINARY "' DIR='" +
        folder.Path().string() + "' sh '" + at("drive.sh") + "' > '" + at("driver.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << ReadFile(folder / "driver.txt") << ReadFile(folder / "game.txt");

    const json drag = json::parse(ReadFile(folder / "drag.json"));
    const json& entered = DumpEntry(drag, "UI Root/Pages/GamePage/selected_txt");
    EXPECT_TRUE(entered["active"].get<bool>()) << "the dragged tiles are being entered";
    EXPECT_EQ(entered.value("text", "").size(), 6u) << "two characters, three bytes each";

    const auto board = LoadPng(folder / "board.png");
    const auto held = LoadPng(folder / "drag.png");
    ASSERT_TRUE(board && held);
    EXPECT_EQ(held->width, drag["screen"]["width"]);
    // The first tile under the held button changes its face; a tile the drag never reached keeps it.
    const json& first = DumpEntry(drag, tile + "[0]/bg");
    const json& untouched = DumpEntry(drag, tile + "[8]/bg");
    EXPECT_GT(Distance(Face(*board, first), Face(*held, first)), 60) << "cream turns teal";
    EXPECT_LT(Distance(Face(*board, untouched), Face(*held, untouched)), 10);
}

}  // namespace
}  // namespace apptest
