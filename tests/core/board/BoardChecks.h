#pragma once
// Checks shared by the board tests: what every filled board and its path must satisfy.

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/board/FillGrid.h"
#include "core/board/Grid.h"
#include "engine/io/Utf8.h"

struct CellKey {
    int column;
    int row;
};

// "{column}_{row}"; nullopt when malformed.
inline std::optional<CellKey> ParseKey(const std::string& key) {
    const std::size_t separator = key.find('_');
    if (separator == std::string::npos) return std::nullopt;
    return CellKey{std::atoi(key.c_str()), std::atoi(key.c_str() + separator + 1)};
}

// The path holds one distinct on-board key per laid character, each a neighbour of the one before; the
// board holds chars[k] at the cell of path[k] and spaces everywhere else.
inline void ExpectBoardFollowsPath(std::string_view board, const std::vector<std::string>& path,
                                   std::u32string_view chars, Grid grid) {
    const std::u32string cells = engine::utf8::Decode(board);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(grid.x * grid.y));
    ASSERT_EQ(path.size(), std::min(chars.size(), cells.size()));
    std::set<int> laid;
    std::optional<CellKey> previous;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const std::optional<CellKey> key = ParseKey(path[k]);
        ASSERT_TRUE(key && key->column >= 0 && key->column < grid.x && key->row >= 0 && key->row < grid.y)
            << path[k];
        const int index = key->row * grid.x + key->column;
        ASSERT_TRUE(laid.insert(index).second) << path[k] << " appears twice";
        if (previous) {
            ASSERT_TRUE(std::abs(key->column - previous->column) <= 1 &&
                        std::abs(key->row - previous->row) <= 1)
                << path[k - 1] << " -> " << path[k];
        }
        EXPECT_EQ(cells[index], chars[k]) << "at " << path[k];
        previous = key;
    }
    for (std::size_t index = 0; index < cells.size(); ++index)
        if (!laid.count(static_cast<int>(index))) {
            EXPECT_EQ(cells[index], U' ') << "at index " << index;
        }
}

// A valid map line: the path runs along row 0 to the right, back along row 1, and so on.
inline std::string SnakeLine(Grid grid) {
    std::string line(static_cast<std::size_t>(grid.x * grid.y), '?');
    for (int k = 0; k < grid.x * grid.y; ++k) {
        const int row = k / grid.x;
        const int column = row % 2 == 0 ? k % grid.x : grid.x - 1 - k % grid.x;
        line[static_cast<std::size_t>(row * grid.x + column)] =
            FillGrid::map_chars[static_cast<std::size_t>(k)];
    }
    return line;
}
