/*
 * Picks how a board is filled and runs the walked kind from start to finish. The entry points
 * decode the text, then hand wide boards to the maps and the others to WalkFill, which builds one
 * generator, creates its cells, links them, walks them and lays the characters. Each stage reads
 * what the one before left in the cells, the neighbour sets or the steps, so their order is fixed.
 * A refused board or start cell comes back as nullopt before anything is laid.
 */
#include "core/board/FillGrid.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Utf8.h"

using engine::Log;

namespace {

// Wider boards take a precomputed map: the walk's restarts grow too fast with the width.
constexpr int kMaxWalkColumns = 6;
// The walk keeps its cell sets in 64-bit words, eight bits per column. The largest board it takes, 8x8,
// needs about 25 ms on average.
constexpr int kMaxWalkSide = 8;

}  // namespace

std::optional<std::string> FillGrid::Shuffle(std::string_view chars, Grid grid,
                                             std::vector<std::string>& path) {
    return Shuffle(chars, grid.y, grid.x, path);
}

std::optional<std::string> FillGrid::Shuffle(std::string_view chars, int gridSizeX, int gridSizeY,
                                             std::vector<std::string>& path) {
    path.clear();
    const std::u32string characters = engine::utf8::Decode(chars);
    // gridSizeY is the column count, so the sizes swap back to columns first: 6 rows and 7 columns
    // become Grid{7, 6}, map key "7_6".
    if (gridSizeY > kMaxWalkColumns) return MapFill(characters, Grid{gridSizeY, gridSizeX}, path);
    return WalkFill(characters, gridSizeX, gridSizeY, std::nullopt, &path);
}

std::optional<std::string> FillGrid::Shuffle(std::string_view chars, int gridSizeX, int gridSizeY, int startX,
                                             int startY) {
    return WalkFill(engine::utf8::Decode(chars), gridSizeX, gridSizeY, Start{startX, startY}, nullptr);
}

std::optional<std::string> FillGrid::WalkFill(std::u32string_view chars, int gridSizeX, int gridSizeY,
                                              std::optional<Start> start, std::vector<std::string>* path) {
    // Wall-clock time on purpose: the log line reports what the walk costs, not game time.
    const auto started = std::chrono::steady_clock::now();
    FillGrid grid(gridSizeX, gridSizeY);
    grid.InitCells();
    // Links neighbours by going through the cells, so it must follow InitCells.
    grid.ResetCells();
    const bool covered = start ? grid.FillCells(start->x, start->y) : grid.FillCells();
    if (!covered) return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    Log::Debug("{0} s", elapsed.count());
    return grid.Shuffle(chars, path);
}

FillGrid::FillGrid(int gridSizeX, int gridSizeY) : gridSizeX(gridSizeX), gridSizeY(gridSizeY) {}

void FillGrid::InitCells() {
    cells.clear();
    // Leaving the cells empty is how a size out of range is reported: HasCells later turns it into
    // the refusal. Checking before the resize also keeps zero or negative sizes out of the
    // multiplication.
    if (gridSizeX < 1 || gridSizeY < 1 || gridSizeX > kMaxWalkSide || gridSizeY > kMaxWalkSide) return;
    cells.resize(static_cast<std::size_t>(gridSizeX * gridSizeY));
    for (int x = 0; x < gridSizeX; ++x)
        for (int y = 0; y < gridSizeY; ++y) {
            Cell& cell = cells[x * gridSizeY + y];
            cell.x = x;
            cell.y = y;
        }
    steps.reserve(cells.size());
}

bool FillGrid::FillCells() {
    if (!HasCells()) return false;
    // Refused before the start is drawn, so whether a board can be filled never depends on the draw.
    if ((gridSizeX == 1 || gridSizeY == 1) && cells.size() >= 3) {
        Log::Error(
            "FillGrid :: a board of {0}x{1} is a single line: a walk started inside it never covers it",
            gridSizeY, gridSizeX);
        return false;
    }
    // Rows first, then columns: swapping the two draws would change the boards a seed gives.
    const int start_x = engine::Random::Range(0, gridSizeX);
    const int start_y = engine::Random::Range(0, gridSizeY);
    return FillCells(start_x, start_y);
}

bool FillGrid::FillCells(int start_x, int start_y) {
    // Both checks must come before Walk, which restarts until the board is covered and would never
    // return from a start that cannot cover it.
    if (!HasCells() || !CanStartAt(start_x, start_y)) return false;
    Walk(start_x, start_y);
    return true;
}

bool FillGrid::HasCells() const {
    if (!cells.empty()) return true;
    Log::Error("FillGrid :: a board of {0}x{1} cannot be walked: the walk takes 1 to {2} rows and columns",
               gridSizeY, gridSizeX, kMaxWalkSide);
    return false;
}

bool FillGrid::CanStartAt(int start_x, int start_y) const {
    if (start_x < 0 || start_x >= gridSizeX || start_y < 0 || start_y >= gridSizeY) {
        Log::Error("FillGrid :: the start cell {0}_{1} is off the {2}x{3} board", start_y, start_x, gridSizeY,
                   gridSizeX);
        return false;
    }
    // On a single line one coordinate is always 0, so the board index is also the position along
    // the line, and its ends are 0 and size - 1.
    const int start = start_x * gridSizeY + start_y;
    const bool isLine = gridSizeX == 1 || gridSizeY == 1;
    // With one or two cells each cell is an end, so only lines of three or more can be refused
    // here.
    if (isLine && start != 0 && start != static_cast<int>(cells.size()) - 1) {
        Log::Error("FillGrid :: a walk from {0}_{1} never covers the single line of a {2}x{3} board", start_y,
                   start_x, gridSizeY, gridSizeX);
        return false;
    }
    return true;
}

std::string FillGrid::Shuffle(std::u32string_view chars, std::vector<std::string>* path) {
    // Stops at whichever runs out first, characters or steps. On a 2x2 board with steps 0, 1, 2,
    // 3, the text "ab" puts a in cell 3 and b in cell 2, giving the path "1_1", "0_1" and the
    // board "  ba".
    for (std::size_t k = 0; k < chars.size() && !steps.empty(); ++k) {
        Cell& cell = cells[steps.back()];
        steps.pop_back();
        cell.value = chars[k];
        if (path) path->push_back(fmt::format("{0}_{1}", cell.y, cell.x));
    }
    std::u32string board;
    board.reserve(cells.size());
    for (const Cell& cell : cells) board.push_back(cell.value);
    return engine::utf8::Encode(board);
}
