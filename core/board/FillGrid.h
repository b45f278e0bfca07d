#pragma once
// FillGrid: hides a round's characters on a board, one per cell along a single path of neighbouring cells.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/board/Grid.h"

// Boards of up to six columns are filled by a random self-avoiding walk over the eight neighbours of each
// cell, restarted from the same start cell at every dead end until it covers the board; wider boards take
// one of the precomputed paths ("maps") read by LoadMaps. Every random choice comes from engine::Random, so
// a seed replays the same boards. Main thread only.
//
// Text is UTF-8. A board string holds one code point per cell, row by row from the top left, with a space
// where no character was laid; a path lists the cell keys "{column}_{row}" of the laid characters in order,
// each a neighbour of the one before.
//
// Orientation: the entry points that take gridSizeX and gridSizeY expect the number of ROWS as gridSizeX and
// the number of COLUMNS as gridSizeY (Shuffle(chars, grid, path) passes them so). A cell's x is therefore
// its row and y its column, its board index is x * gridSizeY + y, and its key is "{y}_{x}".
//
// Stack order: the walk's cells are popped as the characters are laid, so the first character lands on the
// LAST cell of the walk, and with fewer characters than cells the cells left empty are the walk's first.
//
// Limits: the walk covers boards of up to 8 rows and 8 columns, and never a single row or column of three
// or more cells from inside it (it could not end); such boards are refused with an error, never walked.
class FillGrid {
public:
    // One board position within a generator run.
    struct Cell {
        char32_t value = U' ';
        int x = 0;  // row
        int y = 0;  // column
    };

    // The placeholders of the map lines: map_chars[k] marks the cell of the k-th character.
    static constexpr std::string_view map_chars =
        "@#0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Size key "{columns}_{rows}" -> map lines for boards of that size; filled by LoadMaps.
    static inline std::map<std::string, std::vector<std::string>> maps;

    // ----- Filling a board -----

    // The board string for `chars` on a board of grid.x columns and grid.y rows; `path` is cleared, then
    // receives one key per laid character. A walked board drops the characters beyond its cells; a map
    // board needs at most as many characters as cells, none of them a placeholder. nullopt, after logging
    // an error, when the board cannot be filled: 7+ columns without a loaded map for the size, or a board
    // beyond the walk's limits.
    static std::optional<std::string> Shuffle(std::string_view chars, Grid grid,
                                              std::vector<std::string>& path);
    // The same with the sizes in walk orientation: gridSizeX rows, gridSizeY columns.
    static std::optional<std::string> Shuffle(std::string_view chars, int gridSizeX, int gridSizeY,
                                              std::vector<std::string>& path);
    // Always a walk, whatever the width, from the given start cell (row startX, column startY), without a
    // path. A single row or column is covered only from one of its ends.
    static std::optional<std::string> Shuffle(std::string_view chars, int gridSizeX, int gridSizeY,
                                              int startX, int startY);

    // Replaces `maps` with the assets "Map/7_6", "Map/7_7", "Map/8_7" and "Map/8_8": one list per key even
    // when the asset is missing, lines split at LF alone, kept as they stand (a CR stays), empty ones
    // skipped. Missing assets and malformed lines are logged as warnings; the lines are kept regardless.
    static void LoadMaps();

    // ----- One generator run, used in this order -----

    // Sizes in walk orientation (gridSizeX rows, gridSizeY columns).
    FillGrid(int gridSizeX, int gridSizeY);
    // Creates the cells, all spaces; none for a board beyond the walk's limits, which FillCells refuses.
    void InitCells();
    // Makes every cell's existing neighbours enterable: the walk's free neighbours of a cell are these
    // minus the cells it has visited, kept as 64-bit sets rather than lists.
    void ResetCells();
    // Walks from a random start cell (row drawn first, then column) until the walk covers the board, and
    // leaves it in `steps`. false, after logging an error, for a board beyond the walk's limits.
    [[nodiscard]] bool FillCells();
    // The same from the given start cell; false, after logging an error, also when it is off the board.
    [[nodiscard]] bool FillCells(int start_x, int start_y);
    // Lays the characters on the walk, popping `steps`, and returns the board string; the keys of the laid
    // cells are appended to `path` unless it is null.
    std::string Shuffle(std::u32string_view chars, std::vector<std::string>* path);

    int gridSizeX;
    int gridSizeY;
    std::vector<Cell> cells;  // cell (x, y) at its board index x * gridSizeY + y
    std::vector<int> steps;   // the walk as board indices, its last cell at the back

private:
    struct Start {
        int x;
        int y;
    };
    // Without a start cell, FillCells draws one.
    static std::optional<std::string> WalkFill(std::u32string_view chars, int gridSizeX, int gridSizeY,
                                               std::optional<Start> start, std::vector<std::string>* path);
    static std::optional<std::string> MapFill(std::u32string_view chars, Grid grid,
                                              std::vector<std::string>& path);
    bool HasCells() const;                            // logs when not
    bool CanStartAt(int start_x, int start_y) const;  // logs when not
    void Walk(int start_x, int start_y);

    // Per cell, by its walk bit (see FillGridWalk.cpp), the set of its neighbours' walk bits.
    std::array<std::uint64_t, 64> neighbours_{};
};
