// The map side of FillGrid: loading the precomputed paths and filling wide boards from them.

#include <algorithm>

#include <fmt/format.h>

#include "core/board/FillGrid.h"
#include "core/board/MapLine.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Utf8.h"

using engine::Log;

namespace {

std::string SizeKey(Grid grid) {
    return fmt::format("{0}_{1}", grid.x, grid.y);
}

// Appends the non-empty lines of `text`, split at LF alone and kept as they stand; a malformed line is kept
// too (the fill takes lines as they are) but named in a warning, so a bad asset is found before play.
void AppendLines(std::string_view text, std::string_view asset, Grid grid, std::vector<std::string>& lines) {
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty()) continue;
        if (const std::optional<std::string> problem = CheckMapLine(line, grid))
            Log::Warning("FillGrid :: {0} line {1}: {2}", asset, lineNumber, *problem);
        lines.emplace_back(line);
    }
}

}  // namespace

void FillGrid::LoadMaps() {
    maps.clear();
    for (const int columns : {7, 8}) {
        for (const int rows : {6, 7, 8}) {
            // The wide challenge sizes: 7_6, 7_7, 8_7 and 8_8.
            if (rows > columns || columns - rows > 1) continue;
            const Grid grid{columns, rows};
            std::vector<std::string>& lines = maps[SizeKey(grid)];
            const std::string asset = "Map/" + SizeKey(grid);
            const std::optional<std::string> text = engine::Resources::LoadText(asset);
            if (!text) {
                Log::Warning("FillGrid :: {0} is missing: boards of {1}x{2} cannot be filled", asset, columns,
                             rows);
                continue;
            }
            AppendLines(*text, asset, grid, lines);
            if (lines.empty())
                Log::Warning("FillGrid :: {0} has no lines: boards of {1}x{2} cannot be filled", asset,
                             columns, rows);
        }
    }
}

std::optional<std::string> FillGrid::MapFill(std::u32string_view chars, Grid grid,
                                             std::vector<std::string>& path) {
    const std::string key = SizeKey(grid);
    const auto found = maps.find(key);
    if (found == maps.end() || found->second.empty()) {
        Log::Error("FillGrid :: no map for a board of {0}x{1} (Map/{2} {3})", grid.x, grid.y, key,
                   found == maps.end() ? "is not a map size" : "has no lines");
        return std::nullopt;
    }
    const std::vector<std::string>& lines = found->second;
    const std::string& line = lines[engine::Random::Range(0, static_cast<int>(lines.size()))];
    Log::Debug("map_str = {}", line);

    // The replacements run one after another on the same string, as the map format defines them; positions
    // are looked up in the line as loaded.
    const std::u32string loaded = engine::utf8::Decode(line);
    std::u32string board = loaded;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::size_t position =
            k < map_chars.size() ? loaded.find(static_cast<char32_t>(map_chars[k])) : std::u32string::npos;
        if (position == std::u32string::npos) {
            Log::Error("FillGrid :: map line \"{0}\" of Map/{1} has no cell for character {2} of {3}", line,
                       key, k + 1, chars.size());
            path.clear();
            return std::nullopt;
        }
        std::replace(board.begin(), board.end(), static_cast<char32_t>(map_chars[k]), chars[k]);
        path.push_back(fmt::format("{0}_{1}", position % static_cast<std::size_t>(grid.x),
                                   position / static_cast<std::size_t>(grid.x)));
    }
    for (std::size_t k = chars.size(); k < loaded.size() && k < map_chars.size(); ++k)
        std::replace(board.begin(), board.end(), static_cast<char32_t>(map_chars[k]), U' ');
    return engine::utf8::Encode(board);
}
