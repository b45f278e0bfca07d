#pragma once
// CheckMapLine: tells whether a precomputed board path (a line of a map asset) is one the map fill can use.

#include <optional>
#include <string>
#include <string_view>

#include "core/board/Grid.h"

// A valid line for a board of grid.x columns and grid.y rows lists the board row by row from the top left,
// one placeholder per cell: each of the first x * y characters of FillGrid::map_chars exactly once, nothing
// else, and each placeholder in a neighbouring cell (eight-neighbourhood) of the one before it. nullopt when
// the line is valid, else the first problem found, in words, with the index where it is.
std::optional<std::string> CheckMapLine(std::string_view line, Grid grid);
