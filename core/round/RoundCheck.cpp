/*
 * Vets a round's data before play, from whole-board tests to a walk along the path, and returns
 * the first problem as text. The order matters: the index arithmetic needs the column count
 * settled beforehand, and the walk reads letters[i] for each path entry, so both lengths must
 * already agree. RoundRules::Start refuses a round on any problem and afterwards dereferences
 * parsed keys without testing them.
 */
#include "core/round/RoundCheck.h"

#include <charconv>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/io/Utf8.h"

// Parsing stops at the first character that is not part of a number, so the end pointers are
// compared too: "3x_2" and "3_2_1" are refused. A minus sign does parse, so "-1_2" yields a pair
// and the caller must test the range.
std::optional<std::pair<int, int>> RoundCheck::ParseCellKey(const std::string& key) {
    const std::size_t underscore = key.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    int column = -1;
    int row = -1;
    const char* begin = key.data();
    const char* end = begin + key.size();
    const auto [columnEnd, columnError] = std::from_chars(begin, begin + underscore, column);
    const auto [rowEnd, rowError] = std::from_chars(begin + underscore + 1, end, row);
    if (columnError != std::errc{} || rowError != std::errc{} || columnEnd != begin + underscore ||
        rowEnd != end)
        return std::nullopt;
    return std::pair{column, row};
}

std::string RoundCheck::Problem(const std::string& question, const std::string& answer,
                                const std::vector<std::string>& path, const std::optional<Grid>& grid) {
    const std::u32string cells = engine::utf8::Decode(question);
    if (cells.empty()) return "the board is empty";
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells.size()))));
    if (grid) {
        if (grid->x <= 0 || grid->y <= 0 || static_cast<std::size_t>(grid->x) * grid->y != cells.size())
            return fmt::format("the board has {} cells, not {}x{}", cells.size(), grid->x, grid->y);
        columns = grid->x;
    }
    // Keeps SplitAnswer from yielding an empty word, which an entry of no cells would match in
    // RoundRules::Judge.
    if (answer.empty() || answer.front() == ' ' || answer.back() == ' ' ||
        answer.find("  ") != std::string::npos)
        return "the answer has an empty word";

    std::u32string letters = engine::utf8::Decode(answer);
    std::erase(letters, U' ');
    if (letters.size() != path.size())
        return fmt::format("the answer has {} characters but the path {} cells", letters.size(), path.size());
    std::set<std::string> visited;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto cell = ParseCellKey(path[i]);
        if (!cell || cell->first < 0 || cell->first >= columns || cell->second < 0)
            return fmt::format("path key \"{}\" is not a cell of the board", path[i]);
        const std::size_t index = static_cast<std::size_t>(cell->second) * columns + cell->first;
        // Also bounds the row, even when the last row is short: 5 cells without a grid make 3
        // columns, so "2_1" gives index 5 and is refused.
        if (index >= cells.size()) return fmt::format("path key \"{}\" is not a cell of the board", path[i]);
        if (!visited.insert(path[i]).second) return fmt::format("the path visits cell {} twice", path[i]);
        if (cells[index] != letters[i])
            return fmt::format("cell {} holds \"{}\", not the answer's \"{}\"", path[i],
                               engine::utf8::Encode(cells[index]), engine::utf8::Encode(letters[i]));
    }
    return {};
}
