#pragma once
// MapMaker: draws covering paths of a board and writes them as map lines for the map fill.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/board/Grid.h"

// A covering path visits every cell once, each step to one of the eight neighbours. Each path is a
// randomised Warnsdorff walk (the neighbour with the fewest free neighbours of its own first) with
// backtracking, from a random start, with its own amount of noise and its own taste for straight runs or
// turns, so that boards made from the lines do not look alike. Dead branches are cut early: the cells left
// must stay connected, and at most one of them may be a dead end other than the next step.
//
// A tool, not the game: it has its own generator and ranges, so a seed gives the same lines everywhere.
class MapMaker {
public:
    // Boards of 1 to 64 cells (the number of map placeholders).
    MapMaker(Grid grid, std::uint64_t seed);

    // One covering path as board indices (row * columns + column) in order.
    std::vector<int> DrawPath();
    // Up to `count` distinct lines in the order drawn; fewer only when the board has fewer covering paths
    // than that (a 2x2 board has 24).
    std::vector<std::string> MakeLines(int count);

    // The path written as a map line: placeholder k at the cell of step k.
    static std::string ToMapLine(const std::vector<int>& path, Grid grid);

private:
    struct Style {
        double noise;         // weight of the random part of a candidate's score
        double straightness;  // > 0 favours going on in the same direction, < 0 favours turning
    };

    bool Extend(std::vector<int>& path, std::uint64_t unvisited, const Style& style, int& budget);
    bool CanStillCover(int head, std::uint64_t unvisited) const;
    std::uint64_t Spread(std::uint64_t cells) const;
    std::uint64_t Below(std::uint64_t bound);
    double Unit();

    Grid grid_;
    int cellCount_;
    std::vector<std::uint64_t> neighbours_;  // per cell, the set of its neighbours (bit = board index)
    std::uint64_t allCells_;
    std::uint64_t notFirstColumn_;
    std::uint64_t notLastColumn_;
    std::mt19937_64 random_;
};
