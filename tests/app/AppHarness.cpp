/*
 * Starts the game binary through shell commands and turns what it leaves behind into values a test
 * can check. Both run functions build a command line, send output to files and reduce the wait
 * status to an exit code, so a test runs the game first and reads its logs, pictures or dumps
 * afterwards. Pictures become tightly packed RGB bytes, which the colour sampling and the ink
 * measure both read through the same unchecked pixel accessor.
 */
#include "tests/app/AppHarness.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/io/TemporaryFolder.h"

namespace apptest {

int Rgb::Spread() const {
    return std::max({r, g, b}) - std::min({r, g, b});
}

Rgb Picture::At(int x, int y) const {
    // Three bytes per pixel, row after row: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1)
    // * 3 = 27. Nothing checks the range, so callers must clip first.
    const auto* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

Rgb Picture::Around(int x, int y, int radius) const {
    Rgb sum;
    int count = 0;
    for (int py = std::max(0, y - radius); py <= std::min(height - 1, y + radius); ++py)
        for (int px = std::max(0, x - radius); px <= std::min(width - 1, x + radius); ++px) {
            const Rgb c = At(px, py);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++count;
        }
    // The count is 0 when the square misses the picture entirely, and the result is then black. At
    // a corner with radius 2, 9 pixels are averaged instead of 25.
    return count ? Rgb{sum.r / count, sum.g / count, sum.b / count} : Rgb{};
}

Box Box::Intersect(const Box& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    // Clamping each side keeps Area() at 0 for disjoint boxes; two negative sides would otherwise
    // multiply to a positive area.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::optional<Picture> LoadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return std::nullopt;
    Picture picture{rgb->w, rgb->h, std::vector<std::uint8_t>(static_cast<std::size_t>(rgb->w) * rgb->h * 3)};
    for (int y = 0; y < rgb->h; ++y) {
        // Surface rows may be padded to pitch bytes, so each row is copied separately into the
        // unpadded vector.
        const auto* row =
            static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch;
        std::copy(row, row + rgb->w * 3, picture.rgb.begin() + static_cast<std::ptrdiff_t>(y) * rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return picture;
}

double InkShare(const Picture& picture, const Box& box) {
    const Box inside = box.Intersect({0, 0, picture.width, picture.height});
    // Leaving here keeps the bins non-empty for the dereference below and the final division away
    // from zero.
    if (inside.Area() == 0) return 0;
    // The commonest colour, counted in coarse bins so antialiasing does not split it.
    std::map<std::tuple<int, int, int>, int> bins;
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x) {
            const Rgb c = picture.At(x, y);
            ++bins[{c.r / 16, c.g / 16, c.b / 16}];
        }
    const auto common = std::max_element(bins.begin(), bins.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [br, bg, bb] = common->first;
    int ink = 0;
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x) {
            const Rgb c = picture.At(x, y);
            // Each channel is compared with the middle of the winning bin: white falls in bin 15,
            // whose middle is 248, so a grey of 200 (difference 48) is still background and 199 is
            // ink.
            const int difference = std::max({std::abs(c.r - (br * 16 + 8)), std::abs(c.g - (bg * 16 + 8)),
                                             std::abs(c.b - (bb * 16 + 8))});
            if (difference > 48) ++ink;
        }
    return static_cast<double>(ink) / inside.Area();
}

int RunTallyfern(const std::string& arguments, const std::filesystem::path& output,
                 const std::string& launcher) {
    // The runs of one test program share a sprite cache of their own, never the user's: the later runs
    // read what the first rasterised, as a player's later starts do.
    static const engine::TemporaryFolder cache;
    // The arguments are pasted in unquoted, so callers quote their own paths. The launcher
    // inherits the cache variable and passes it on to the game.
    const std::string command = "XDG_CACHE_HOME='" + cache.Path().string() + "' " +
                                (launcher.empty() ? "" : launcher + " ") + std::string(TALLYFERN_BINARY) +
                                " " + arguments + " > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasWindowTools() {
    return std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xdotool > /dev/null 2>&1") == 0;
}

int RunWithDriver(const std::filesystem::path& folder, const std::string& arguments,
                  const std::string& driver, const std::string& screen) {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the shell reads it. With `set -e` a failing driver line ends the script with its own code;
    // otherwise the last `wait` yields the game's. `await` also checks that the game is alive, so
    // a crash ends the wait with 1 instead of hanging.
    std::ofstream(folder / "drive.sh") << R"sh(#!/bin/sh
set -eu
"$GAME" )sh" << arguments << R"sh( > "$DIR/game.txt" 2>&1 &
game=$!
window=$(xdotool search --sync --class com.korvalen.tallyfern | head -n 1)
await() { while [ ! -s "$DIR/$1" ]; do kill -0 "$game" 2> /dev/null || exit 1; sleep 0.05; done; }
)sh" << driver << "\nwait \"$game\"\n";
    // Under the sanitizers the windowed run skips the leak check: the X11 libraries SDL loads are unloaded
    // before it, so their own start-up allocations cannot be named, let alone suppressed.
    const std::string command = "xvfb-run -a -s '-screen 0 " + screen +
                                "x24' env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 GAME='" TALLYFERN_BINARY "' DIR='" +
                                folder.string() + "' sh '" + (folder / "drive.sh").string() + "' > '" +
                                (folder / "driver.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const nlohmann::json& DumpEntry(const nlohmann::json& dump, const std::string& path) {
    // The first match wins, and the returned reference points into the dump, which must outlive
    // it.
    for (const nlohmann::json& node : dump["nodes"])
        if (node["path"] == path) return node;
    // Static, so the reference stays valid after returning; the failure is non-fatal and the test
    // carries on with this empty object.
    static const nlohmann::json none = nlohmann::json::object();
    ADD_FAILURE() << "the dump has no " << path;
    return none;
}

}  // namespace apptest
