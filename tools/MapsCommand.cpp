/*
 * Turns command words into checked options, draws the requested number of map lines and prints
 * them. Parsing stops at the first fault with a message, so the drawing code receives only a board
 * and count within range. Results go to one stream and all messages, including a seed taken from
 * the clock, to the other. Nothing is printed as a result until the whole batch has passed its
 * checks.
 */
#include "tools/MapsCommand.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "core/board/FillGrid.h"
#include "core/board/Grid.h"
#include "core/board/MapLine.h"
#include "tools/MapMaker.h"

namespace {

// Also returned when the arguments are fine but the board yields too few lines or a line fails its
// check.
constexpr int kExitUsage = 2;
constexpr std::string_view kUsage = "usage: maps --size <columns>x<rows> --count <n> [--seed <s>]";

// The whole text must be the number. from_chars skips no blanks and takes no plus sign, so "12a",
// " 12", "+12" and the empty string give nullopt, as does a value out of range. A minus sign is
// accepted for signed types only.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "8x7" gives 8 columns and 7 rows. The split is at the first x, so "8x7x2" leaves "7x2" for the
// rows and is refused. Zero and negative sides pass here and are caught by the range check in
// ParseOptions.
std::optional<Grid> ParseSize(std::string_view text) {
    const std::size_t separator = text.find('x');
    if (separator == std::string_view::npos) return std::nullopt;
    const std::optional<int> columns = ParseNumber<int>(text.substr(0, separator));
    const std::optional<int> rows = ParseNumber<int>(text.substr(separator + 1));
    if (!columns || !rows) return std::nullopt;
    return Grid{*columns, *rows};
}

struct Options {
    std::optional<Grid> size;
    std::optional<int> count;
    std::optional<std::uint64_t> seed;
};

// nullopt after telling `err` what is wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    // Arguments are taken as name and value pairs. A repeated name overwrites the earlier value.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name != "--size" && name != "--count" && name != "--seed") {
            err << "maps: unknown argument \"" << name << "\"\n" << kUsage << "\n";
            return std::nullopt;
        }
        // Guards the read of args[i + 1] below when the last name stands alone.
        if (i + 1 == args.size()) {
            err << "maps: " << name << " needs a value\n" << kUsage << "\n";
            return std::nullopt;
        }
        const std::string& value = args[i + 1];
        bool valid = true;
        if (name == "--size") valid = (options.size = ParseSize(value)).has_value();
        if (name == "--count") valid = (options.count = ParseNumber<int>(value)).has_value();
        if (name == "--seed") valid = (options.seed = ParseNumber<std::uint64_t>(value)).has_value();
        if (!valid) {
            err << "maps: " << name << " \"" << value << "\" is not a "
                << (name == "--size" ? "size like 8x7" : "whole number") << "\n";
            return std::nullopt;
        }
    }
    if (!options.size || !options.count) {
        err << "maps: --size and --count are needed\n" << kUsage << "\n";
        return std::nullopt;
    }
    const Grid grid = *options.size;
    const auto placeholders = static_cast<long>(FillGrid::map_chars.size());
    // Each cell needs its own placeholder, which sets the upper limit. The sides are tested before
    // the product, since two negative sides would multiply to a positive number.
    if (grid.x < 1 || grid.y < 1 || static_cast<long>(grid.x) * grid.y > placeholders) {
        err << "maps: a " << grid.x << "x" << grid.y << " board cannot be mapped: a line has 1 to "
            << placeholders << " cells\n";
        return std::nullopt;
    }
    if (*options.count < 1) {
        err << "maps: --count must be at least 1\n";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int RunMapsCommand(const std::vector<std::string>& args) {
    return RunMapsCommand(args, std::cout, std::cerr);
}

int RunMapsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = ParseOptions(args, err);
    if (!options) return kExitUsage;
    const Grid grid = *options->size;
    std::uint64_t seed = 0;
    if (options->seed) {
        seed = *options->seed;
    } else {
        seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        err << "maps: seed " << seed << "\n";
    }

    const std::vector<std::string> lines = MapMaker(grid, seed).MakeLines(*options->count);
    // A 2x2 board has 24 covering paths, so a count of 30 ends here with no lines written.
    if (static_cast<int>(lines.size()) < *options->count) {
        err << "maps: a " << grid.x << "x" << grid.y << " board gave only " << lines.size()
            << " distinct paths of the " << *options->count << " asked for\n";
        return kExitUsage;
    }
    // The lines become game assets: a wrong one is refused here rather than found in play.
    for (const std::string& line : lines)
        if (const std::optional<std::string> problem = CheckMapLine(line, grid)) {
            err << "maps: made an invalid line (" << *problem << "): " << line << "\n";
            return kExitUsage;
        }
    // Kept apart from the checking loop so that an invalid line late in the batch cannot leave
    // earlier ones already written.
    for (const std::string& line : lines) out << line << '\n';
    return 0;
}
