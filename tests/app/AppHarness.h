#pragma once
// AppHarness: runs the real binary the way a player or CI starts it, and reads back what it wrote.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace apptest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Spread() const;  // the largest channel minus the smallest: 0 for greys
};

// A picture read from a PNG, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb At(int x, int y) const;
    // The average colour of the (2 × radius + 1)² pixels around (x, y), cut to the picture.
    Rgb Around(int x, int y, int radius = 2) const;
};

// A rectangle in pixels, (x, y) its upper left corner.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int Area() const { return width * height; }
    Box Intersect(const Box& other) const;
};

// nullopt when the file is missing or is no PNG.
std::optional<Picture> LoadPng(const std::filesystem::path& file);

// The share of the box's pixels that clearly differ from its commonest colour: text and shapes on a
// background.
double InkShare(const Picture& picture, const Box& box);

// `<launcher> tallyfern <arguments>` with its output in `output`; the launcher is a command line that
// starts the binary, such as "env A=1" or "xvfb-run -a". The exit code, or -1 when it did not exit normally.
int RunTallyfern(const std::string& arguments, const std::filesystem::path& output,
                 const std::string& launcher = "");

// True when xvfb-run and xdotool are installed, which the window tests need.
bool HasWindowTools();

// Runs the game (`arguments` after the binary) in a window on a virtual X server of `screen` ("WxH"),
// next to `driver`: shell lines that act on the window from outside, as a player would. In them $window
// names the game's window, $DIR is `folder`, and `await FILE` waits until the game has written that file
// into the folder (pictures taken by the game's script tell the driver how far it has got). The game's
// output goes to folder/game.txt, the driver's to folder/driver.txt. Returns the game's exit code, or
// the driver's when one of its lines failed first.
int RunWithDriver(const std::filesystem::path& folder, const std::string& arguments,
                  const std::string& driver, const std::string& screen = "1280x1024");

// The node of a scene dump (the automation's `dump`) with this path; an empty object, and a test
// failure, when the dump does not hold it.
const nlohmann::json& DumpEntry(const nlohmann::json& dump, const std::string& path);

// A file's content; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace apptest
