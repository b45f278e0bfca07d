#pragma once
// RoundCheck: whether a board, its answer and its path make a round that can be played.
#include <optional>
#include <string>
#include <vector>

#include "core/board/Grid.h"

struct RoundCheck {
    // Empty when the round is sound; otherwise what is wrong, for the log. Without a grid the board is
    // square-ish: as many columns as the square root of its length, rounded up.
    static std::string Problem(const std::string& question, const std::string& answer,
                               const std::vector<std::string>& path, const std::optional<Grid>& grid);
    // The column and row of a cell key "x_y"; nullopt when it is not one.
    static std::optional<std::pair<int, int>> ParseCellKey(const std::string& key);
};
