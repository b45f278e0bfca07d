#pragma once
// Grid: the size of a board, in columns and rows.

#include <cstdint>
#include <optional>
#include <vector>

struct Grid {
    std::int32_t x = 0;  // columns
    std::int32_t y = 0;  // rows

    // A board size as the content tables write it, columns first; nothing when fewer than two values.
    static std::optional<Grid> Parse(const std::vector<int>& values);

    bool operator==(const Grid&) const = default;
};
