/*
 * Builds a size from the first two values, ignoring any others.
 */
#include "core/board/Grid.h"

std::optional<Grid> Grid::Parse(const std::vector<int>& values) {
    if (values.size() < 2) return std::nullopt;
    return Grid{values[0], values[1]};
}
