/*
 * Pins down CheckMapLine, which returns nothing for a line whose placeholders form a covering path
 * and otherwise a text naming the fault. The accepted lines are SnakeLine's, plus one with
 * diagonal steps. Most rejected ones are a valid 7x6 line with one thing broken, matched on a
 * fragment of the reason.
 */
#include "core/board/MapLine.h"

#include <gtest/gtest.h>

#include "tests/core/board/BoardChecks.h"

namespace {

// The line is taken by value, so the caller's valid line stays intact for the other cases.
std::string Swapped(std::string line, std::size_t a, std::size_t b) {
    std::swap(line[a], line[b]);
    return line;
}

}  // namespace

TEST(CheckMapLine, AcceptsCoveringPathsOfEverySize) {
    for (const Grid grid :
         {Grid{1, 1}, Grid{3, 1}, Grid{2, 2}, Grid{7, 6}, Grid{7, 7}, Grid{8, 7}, Grid{8, 8}}) {
        SCOPED_TRACE(testing::Message() << grid.x << "x" << grid.y);
        EXPECT_EQ(CheckMapLine(SnakeLine(grid), grid), std::nullopt);
    }
    // Diagonal steps count: on the 2x2 board "@0" over "#1" the path goes down, up to the right, down.
    EXPECT_EQ(CheckMapLine("@0#1", Grid{2, 2}), std::nullopt);
}

TEST(CheckMapLine, NamesWhatIsWrong) {
    const Grid grid{7, 6};
    const std::string valid = SnakeLine(grid);
    struct Case {
        const char* name;
        std::string line;
        Grid grid;
        const char* reason;
    };
    // The CR must be named although the line is also one character too long. Swapping index 0 and
    // 6 puts @ at 6_0, five columns from # at 1_0.
    const Case cases[] = {
        {"too short", valid.substr(0, 41), grid, "41 cells where a 7x6 board has 42"},
        {"a CR left by CR LF line ends", valid + "\r", grid, "U+000D at index 42 is not a placeholder"},
        {"a placeholder beyond the board's cells", valid.substr(0, 41) + "Z", grid,
         "'Z' at index 41 is not a placeholder of a 7x6 board"},
        {"a space", " " + valid.substr(1), grid, "U+0020 at index 0"},
        {"a Han character", "字" + valid.substr(1), grid, "U+5B57 at index 0"},
        {"a placeholder twice", valid.substr(0, 41) + "@", grid,
         "placeholder '@' appears twice, at index 0 and 41"},
        {"consecutive placeholders apart", Swapped(valid, 0, 6), grid, "are not neighbours"},
        {"a board without cells", "", Grid{0, 6}, "a 0x6 board has no cells"},
        {"more cells than placeholders", valid, Grid{9, 8}, "72 cells, more than the 64 placeholders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> reason = CheckMapLine(c.line, c.grid);
        // Stops here on an accepted line, since the next check dereferences the reason.
        ASSERT_TRUE(reason.has_value());
        EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
    }
}
