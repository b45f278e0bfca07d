// The walk of FillGrid, kept in 64-bit cell sets so that a dead end, which happens every few dozen steps on
// a 6x6 board, costs no more than clearing one word.
//
// It makes exactly the draws of a walk over neighbour lists: at every step the candidates are the current
// cell's free neighbours in the order ResetCells lists them, a single candidate is taken without a draw,
// and otherwise candidate engine::Random::Range(0, n) is taken.

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "core/board/FillGrid.h"
#include "engine/io/Random.h"

namespace {

// A cell's walk bit is y * 8 + x (column by column, eight bits per column, whatever the board's height).
// Its neighbours in ResetCells order, (dx, dy) = (-1,-1) (0,-1) (+1,-1) (-1,0) (+1,0) (-1,+1) (0,+1) (+1,+1),
// then sit at the ascending bit offsets below, so the i-th free neighbour is also the i-th set bit.
constexpr int kDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr int kOffsets[8] = {-9, -8, -7, -1, 1, 7, 8, 9};

constexpr int WalkBit(int x, int y) {
    return y * 8 + x;
}
constexpr std::uint64_t Bit(int walkBit) {
    return std::uint64_t{1} << walkBit;
}

// The free neighbours as an 8-bit set of directions: the 3x3 window around the cell, rotated down to bits
// 0-2, 8-10 and 16-18 (the centre, bit 9, is never free), squeezed into one byte.
unsigned FreeDirections(std::uint64_t freeBits, int walkBit) {
    const std::uint64_t window = std::rotr(freeBits, walkBit - 9);
    return static_cast<unsigned>((window & 0x07) | ((window >> 5) & 0x08) | ((window >> 6) & 0x10) |
                                 ((window >> 11) & 0xE0));
}

// For each 8-bit set of free directions: how many, and their bit offsets in order, one signed byte each.
struct DirectionTable {
    std::uint8_t count[256];
    std::uint64_t offsets[256];
};
constexpr DirectionTable MakeDirectionTable() {
    DirectionTable table{};
    for (int set = 0; set < 256; ++set) {
        int count = 0;
        for (int d = 0; d < 8; ++d)
            if ((set >> d) & 1)
                table.offsets[set] |= std::uint64_t{static_cast<std::uint8_t>(kOffsets[d])} << (8 * count++);
        table.count[set] = static_cast<std::uint8_t>(count);
    }
    return table;
}
constexpr DirectionTable kDirectionTable = MakeDirectionTable();

int NthOffset(unsigned freeDirections, int n) {
    return static_cast<std::int8_t>(kDirectionTable.offsets[freeDirections] >> (8 * n));
}

// engine::Random::Range(0, n) for the walk's 2 <= n <= 8, inlined: the same generator output, drawn again at
// or above the largest multiple of n, then taken modulo n. The residues for every n are worked out at once
// by constant divisors, one byte each, so picking one once n is known costs a shift, not a division.
struct RedrawLimits {
    std::uint64_t limit[9];
};
constexpr RedrawLimits MakeRedrawLimits() {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    RedrawLimits limits{};
    for (int n = 1; n <= 8; ++n) limits.limit[n] = kMax - kMax % static_cast<std::uint64_t>(n);
    return limits;
}
constexpr RedrawLimits kRedrawLimits = MakeRedrawLimits();

int Draw(std::mt19937_64& generator, int n) {
    std::uint64_t draw = generator();
    while (draw >= kRedrawLimits.limit[n]) draw = generator();
    const std::uint64_t residues = (draw % 2) << 8 | (draw % 3) << 16 | (draw % 4) << 24 | (draw % 5) << 32 |
                                   (draw % 6) << 40 | (draw % 7) << 48 | (draw % 8) << 56;
    return static_cast<int>((residues >> (8 * (n - 1))) & 0xFF);
}

}  // namespace

void FillGrid::ResetCells() {
    neighbours_.fill(0);
    for (const Cell& cell : cells)
        for (const auto& [dx, dy] : kDirections) {
            const int x = cell.x + dx;
            const int y = cell.y + dy;
            if (x >= 0 && x < gridSizeX && y >= 0 && y < gridSizeY)
                neighbours_[WalkBit(cell.x, cell.y)] |= Bit(WalkBit(x, y));
        }
}

void FillGrid::Walk(int start_x, int start_y) {
    const int start = WalkBit(start_x, start_y);
    const int cellCount = static_cast<int>(cells.size());
    std::mt19937_64& generator = engine::Random::Generator();
    std::array<int, 64> walk;  // walk bits of the attempt in progress
    int length = 0;
    while (length < cellCount) {  // one attempt per pass, always from the same start cell
        std::uint64_t visited = Bit(start);
        int current = start;
        walk[0] = start;
        length = 1;
        while (length < cellCount) {
            const unsigned free = FreeDirections(neighbours_[current] & ~visited, current);
            const int candidates = kDirectionTable.count[free];
            if (candidates == 0) break;  // stuck
            const int choice = candidates == 1 ? 0 : Draw(generator, candidates);
            current += NthOffset(free, choice);
            visited |= Bit(current);
            walk[length++] = current;
        }
    }
    steps.clear();
    for (int i = 0; i < cellCount; ++i) steps.push_back((walk[i] % 8) * gridSizeY + walk[i] / 8);
}
