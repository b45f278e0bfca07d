// The walk of FillGrid, kept in 64-bit cell sets so that a step and a restart each cost a few instructions.
//
// One attempt starts at the start cell and, at every step, moves to one of the current cell's free
// neighbours, each as likely as the others; the board is the first attempt that covers it. Each covering
// walk therefore comes out with the probability of its own steps, the product of 1/n over them, divided by
// the chance that an attempt covers the board.
//
// An attempt is given up, and a new one started from the same cell, as soon as the rule below proves that
// it cannot cover the board, not only once it is stuck. That leaves every covering walk's probability as it
// was: every prefix of a covering walk passes the rule, so an attempt follows a covering walk exactly as
// often as before, and an attempt given up would have failed anyway. Only the doomed attempts get shorter.
//
// The rule: with the walk on cell c and the unvisited cells U, covering the board means ordering U as
// u1 ... uk, u1 next to c and each u(i+1) next to u(i). Every u(i) but uk then has two distinct neighbours
// in U + {c}, u(i-1) (c for u1) and u(i+1), and uk has one. So the attempt is doomed when a cell of U has no
// neighbour in U + {c}, or when two cells of U have fewer than two each: both would have to be uk. A step
// changes the counts of the previous cell's neighbours only, but counting every cell at once in 64-bit sets
// takes fewer instructions, and no branches, than visiting those few.
//
// Splitting U in two dooms an attempt as well, but telling takes a flood fill whenever the current cell's
// free neighbours fall into separate groups, about one step in five; on a 6x6 board those fills cost more
// than the 15% of the steps they save.

#include <array>
#include <bit>
#include <cstdint>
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
// 0-2, 8-10 and 16-18 (the centre, bit 9, is left out), squeezed into one byte.
unsigned FreeDirections(std::uint64_t freeBits, int walkBit) {
    const std::uint64_t window = std::rotr(freeBits, walkBit - 9);
    return static_cast<unsigned>((window & 0x07) | ((window >> 5) & 0x08) | ((window >> 6) & 0x10) |
                                 ((window >> 11) & 0xE0));
}

// The random choices come six bits at a time from the generator's 64-bit outputs, ten per output rather
// than one: a value at or above the largest multiple of n is dropped for the next six bits and the rest is
// taken modulo n, which picks each of the n free neighbours with the same probability.
constexpr int kChoiceBits = 6;
constexpr int kChoiceValues = 1 << kChoiceBits;

class ChoiceBits {
public:
    explicit ChoiceBits(std::mt19937_64& generator) : generator_(generator) {}

    unsigned Next() {
        if (bitsLeft_ < kChoiceBits) {
            bits_ = generator_();
            bitsLeft_ = 64;
        }
        const auto value = static_cast<unsigned>(bits_ & (kChoiceValues - 1));
        bits_ >>= kChoiceBits;
        bitsLeft_ -= kChoiceBits;
        return value;
    }

private:
    std::mt19937_64& generator_;
    std::uint64_t bits_ = 0;
    int bitsLeft_ = 0;
};

// For each set of free directions and each six-bit value: the bit offset of the neighbour it picks, kStuck
// when there is none, or kRedraw when the value is one to drop.
constexpr std::int8_t kStuck = 0;
constexpr std::int8_t kRedraw = -128;
struct MoveTable {
    std::int8_t move[256][kChoiceValues];
};
constexpr MoveTable MakeMoveTable() {
    MoveTable table{};
    for (unsigned set = 0; set < 256; ++set) {
        const int count = std::popcount(set);
        for (int value = 0; value < kChoiceValues; ++value) {
            std::int8_t& move = table.move[set][value];
            if (count == 0) {
                move = kStuck;
            } else if (value >= kChoiceValues - kChoiceValues % count) {
                move = kRedraw;
            } else {
                int skip = value % count;
                int direction = 0;
                for (;; ++direction)
                    if (((set >> direction) & 1) && skip-- == 0) break;
                move = static_cast<std::int8_t>(kOffsets[direction]);
            }
        }
    }
    return table;
}
constexpr MoveTable kMoveTable = MakeMoveTable();

// The cells of the walk's layout with at least one, and at least two, neighbours in `cells`. A cell's
// neighbours are the three cells around its row in the columns on either side and the two above and below
// it in its own column (never across a column's end); each group's count is kept as an "at least one" and
// an "at least two" set, and the groups are added bitwise.
struct NeighbourCounts {
    std::uint64_t oneOrMore;
    std::uint64_t twoOrMore;
};
constexpr std::uint64_t kRow0 = 0x0101010101010101;
constexpr std::uint64_t kRow7 = 0x8080808080808080;
NeighbourCounts CountNeighbours(std::uint64_t cells) {
    const std::uint64_t above = (cells << 1) & ~kRow0;
    const std::uint64_t below = (cells >> 1) & ~kRow7;
    const std::uint64_t ownOne = above | below;
    const std::uint64_t ownTwo = above & below;
    const std::uint64_t threeOne = cells | ownOne;
    const std::uint64_t threeTwo = (cells & ownOne) | ownTwo;
    const std::uint64_t leftOne = threeOne << 8;
    const std::uint64_t rightOne = threeOne >> 8;
    return {leftOne | rightOne | ownOne, (threeTwo << 8) | (threeTwo >> 8) | ownTwo | (leftOne & rightOne) |
                                             ((leftOne | rightOne) & ownOne)};
}

// Walks attempts from `start` until one covers `board` (cellCount cells) and leaves it in `walk`. kFramed:
// the board has fewer than eight rows and columns, so the layout's free row and column, which the rotation
// in FreeDirections wraps into, bound every cell's window; otherwise the cells' neighbour sets do.
template <bool kFramed>
void CoveringWalk(const std::array<std::uint64_t, 64>& neighbours, std::uint64_t board, int cellCount,
                  int start, std::array<int, 64>& walk) {
    ChoiceBits choices(engine::Random::Generator());
    int length = 0;
    while (length < cellCount) {  // one attempt per pass
        std::uint64_t unvisited = board & ~Bit(start);
        int current = start;
        walk[0] = start;
        length = 1;
        while (length < cellCount) {
            const std::uint64_t around = unvisited;  // U + {c} after the step
            const unsigned free =
                FreeDirections(kFramed ? unvisited : neighbours[current] & unvisited, current);
            int move = kRedraw;
            while (move == kRedraw) move = kMoveTable.move[free][choices.Next()];
            if (move == kStuck) break;
            current += move;
            unvisited &= ~Bit(current);
            walk[length++] = current;

            const NeighbourCounts counts = CountNeighbours(around);
            const std::uint64_t lastOnly = unvisited & ~counts.twoOrMore;
            if ((lastOnly & (lastOnly - 1)) | (unvisited & ~counts.oneOrMore)) break;  // doomed
        }
    }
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
    std::uint64_t board = 0;
    for (const Cell& cell : cells) board |= Bit(WalkBit(cell.x, cell.y));
    const int cellCount = static_cast<int>(cells.size());
    const int start = WalkBit(start_x, start_y);
    std::array<int, 64> walk;  // walk bits
    if (gridSizeX < 8 && gridSizeY < 8)
        CoveringWalk<true>(neighbours_, board, cellCount, start, walk);
    else
        CoveringWalk<false>(neighbours_, board, cellCount, start, walk);
    steps.clear();
    for (int i = 0; i < cellCount; ++i) steps.push_back((walk[i] % 8) * gridSizeY + walk[i] / 8);
}
