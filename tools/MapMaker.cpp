/*
 * Searches for paths over a board whose cell sets are held as 64-bit masks, one bit per board
 * index. Each attempt draws a style and a start, then recurses depth first, dropping steps after
 * which the remaining cells can no longer be covered. Finished paths become text lines, and
 * repeated lines are discarded. All random choices come from one generator in a fixed order, so
 * adding, removing or reordering a draw changes the lines a seed gives.
 */
#include "tools/MapMaker.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "core/board/FillGrid.h"

namespace {

// Nodes one path may try before it is given up and drawn again from a new start.
constexpr int kNodeBudget = 20000;
// Paths in a row that bring nothing new before MakeLines decides the board has no more.
constexpr int kDuplicatesInARow = 2000;

constexpr std::uint64_t Bit(int cell) {
    return std::uint64_t{1} << cell;
}

}  // namespace

MapMaker::MapMaker(Grid grid, std::uint64_t seed)
    : grid_(grid),
      cellCount_(grid.x * grid.y),
      neighbours_(static_cast<std::size_t>(cellCount_)),
      random_(seed) {
    // Shifting a 64-bit value by 64 is undefined, so a full board gets its mask separately. For 4
    // cells, Bit(4) - 1 is 15, the lowest four bits.
    allCells_ = cellCount_ == 64 ? ~std::uint64_t{0} : Bit(cellCount_) - 1;
    notFirstColumn_ = notLastColumn_ = allCells_;
    for (int cell = 0; cell < cellCount_; ++cell) {
        const int row = cell / grid.x;
        const int column = cell % grid.x;
        if (column == 0) notFirstColumn_ &= ~Bit(cell);
        if (column == grid.x - 1) notLastColumn_ &= ~Bit(cell);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr;
                const int c = column + dc;
                if ((dr || dc) && r >= 0 && r < grid.y && c >= 0 && c < grid.x)
                    neighbours_[static_cast<std::size_t>(cell)] |= Bit(r * grid.x + c);
            }
    }
}

std::vector<int> MapMaker::DrawPath() {
    for (;;) {
        const Style style{3.0 * Unit(), 3.0 * Unit() - 1.5};
        const int start = static_cast<int>(Below(static_cast<std::uint64_t>(cellCount_)));
        std::vector<int> path{start};
        int budget = kNodeBudget;
        // Failure means a spent budget or a start with no covering path, such as the middle of a
        // 3x1 strip. Either way a new style and start are drawn.
        if (Extend(path, allCells_ & ~Bit(start), style, budget)) return path;
    }
}

std::vector<std::string> MapMaker::MakeLines(int count) {
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    for (int duplicates = 0; static_cast<int>(lines.size()) < count && duplicates < kDuplicatesInARow;) {
        std::string line = ToMapLine(DrawPath(), grid_);
        if (seen.insert(line).second) {
            lines.push_back(std::move(line));
            duplicates = 0;
        } else {
            ++duplicates;
        }
    }
    return lines;
}

// On a 2x2 board the path 0, 3, 1, 2 puts placeholders 0, 2, 3, 1 in cells 0 to 3.
std::string MapMaker::ToMapLine(const std::vector<int>& path, Grid grid) {
    std::string line(static_cast<std::size_t>(grid.x * grid.y), ' ');
    for (std::size_t k = 0; k < path.size(); ++k)
        line[static_cast<std::size_t>(path[k])] = FillGrid::map_chars[k];
    return line;
}

// Depth first from the path's last cell, trying the candidates best score first.
bool MapMaker::Extend(std::vector<int>& path, std::uint64_t unvisited, const Style& style, int& budget) {
    if (unvisited == 0) return true;
    // The budget is shared by the whole recursion. Once it is below zero every level returns
    // without trying its other candidates. The test for a finished path comes first, so the last
    // node never costs a completed path.
    if (--budget < 0) return false;
    const int head = path.back();
    const int before = path.size() >= 2 ? path[path.size() - 2] : -1;

    struct Candidate {
        double score;
        int cell;
    };
    std::vector<Candidate> candidates;
    for (std::uint64_t free = neighbours_[static_cast<std::size_t>(head)] & unvisited; free;
         free &= free - 1) {
        const int cell = std::countr_zero(free);
        const std::uint64_t left = unvisited & ~Bit(cell);
        double score =
            std::popcount(neighbours_[static_cast<std::size_t>(cell)] & left) + style.noise * Unit();
        // Equal index differences count as going straight on: 8 columns wide, 9 to 18 to 27 adds 9
        // twice. The lowest score is tried first, so subtracting a positive straightness favours
        // the step.
        if (before >= 0 && cell - head == head - before) score -= style.straightness;
        candidates.push_back({score, cell});
    }
    // Breaking ties by cell leaves no equal elements, whose order std::sort would not define.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score < b.score : a.cell < b.cell;
    });
    for (const Candidate& candidate : candidates) {
        const std::uint64_t left = unvisited & ~Bit(candidate.cell);
        if (!CanStillCover(candidate.cell, left)) continue;
        path.push_back(candidate.cell);
        if (Extend(path, left, style, budget)) return true;
        path.pop_back();
        if (budget < 0) return false;
    }
    return false;
}

// The rest of a covering path starts next to `head` and runs through every unvisited cell: they must be
// reachable from there, and a cell with at most one unvisited neighbour can only be the rest's first or
// last cell.
bool MapMaker::CanStillCover(int head, std::uint64_t unvisited) const {
    if (unvisited == 0) return true;
    std::uint64_t reached = neighbours_[static_cast<std::size_t>(head)] & unvisited;
    for (std::uint64_t grown = reached; grown;) {
        const std::uint64_t next = (Spread(reached) & unvisited) | reached;
        grown = next & ~reached;
        reached = next;
    }
    if (reached != unvisited) return false;

    int deadEnds = 0;
    int deadEndsAwayFromHead = 0;
    for (std::uint64_t rest = unvisited; rest; rest &= rest - 1) {
        const int cell = std::countr_zero(rest);
        const int degree = std::popcount(neighbours_[static_cast<std::size_t>(cell)] & unvisited);
        if (degree == 0) return unvisited == Bit(cell);
        if (degree > 1) continue;
        ++deadEnds;
        if (!(neighbours_[static_cast<std::size_t>(cell)] & Bit(head))) ++deadEndsAwayFromHead;
    }
    // Being reachable is not enough. On a 5x1 strip with the head at cell 2, cells 0, 1, 3 and 4
    // are all reached, but each has one unvisited neighbour, and four dead ends cannot fit one
    // path.
    return deadEnds <= 2 && deadEndsAwayFromHead <= 1;
}

// The cells and their eight neighbours.
std::uint64_t MapMaker::Spread(std::uint64_t cells) const {
    // A shift by one can wrap into the next row: with 8 columns, cell 7 moves to 8, which
    // notFirstColumn_ clears. Widening the row before shifting it up and down brings in the
    // diagonals.
    const std::uint64_t row = cells | ((cells << 1) & notFirstColumn_) | ((cells >> 1) & notLastColumn_);
    const auto columns = static_cast<unsigned>(grid_.x);
    const std::uint64_t down = columns < 64 ? row << columns : 0;
    const std::uint64_t up = columns < 64 ? row >> columns : 0;
    return (row | down | up) & allCells_;
}

// The bound must not be zero. Draws at or above the largest multiple of the bound that fits are
// thrown away, as they would make small remainders more likely.
std::uint64_t MapMaker::Below(std::uint64_t bound) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kMax - kMax % bound;
    std::uint64_t draw = random_();
    while (draw >= limit) draw = random_();
    return draw % bound;
}

double MapMaker::Unit() {
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}
