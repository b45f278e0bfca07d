// The walk fill: boards of up to six columns, the generator's own steps, and what a seed replays. That the
// walks follow the walk's law is FillGridDistributionTest's job.

#include "core/board/FillGrid.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/Random.h"
#include "engine/io/Utf8.h"
#include "tests/core/board/BoardChecks.h"
#include "tests/core/board/ListWalk.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Random;

namespace {

// 64 distinct Han characters, more than any walked board has cells.
const std::string kCharacters =
    "一二三四五六七八九十百千万亿天地日月山水火木金土风云雨雪春夏秋冬东南西北上下左右前后里外大小多少长短高低"
    "远近新旧";

std::string FirstCharacters(std::size_t count) {
    return engine::utf8::Encode(engine::utf8::Decode(kCharacters).substr(0, count));
}

// Every walked size, as columns x rows.
std::vector<Grid> WalkedSizes() {
    std::vector<Grid> sizes;
    for (int columns = 2; columns <= 6; ++columns)
        for (int rows = 2; rows <= 6; ++rows) sizes.push_back(Grid{columns, rows});
    return sizes;
}

// The generator's steps visit each of its cells once, each a neighbour of the one before.
void ExpectCoveringWalk(const FillGrid& grid) {
    ASSERT_EQ(grid.steps.size(), grid.cells.size());
    std::vector<bool> seen(grid.cells.size());
    for (std::size_t i = 0; i < grid.steps.size(); ++i) {
        const int cell = grid.steps[i];
        ASSERT_TRUE(cell >= 0 && cell < static_cast<int>(grid.cells.size())) << cell;
        ASSERT_FALSE(seen[cell]) << cell << " appears twice";
        seen[cell] = true;
        if (i == 0) continue;
        const int previous = grid.steps[i - 1];
        EXPECT_TRUE(std::abs(cell / grid.gridSizeY - previous / grid.gridSizeY) <= 1 &&
                    std::abs(cell % grid.gridSizeY - previous % grid.gridSizeY) <= 1)
            << previous << " -> " << cell;
    }
}

// A generator run with the given sizes (rows first), walked and ready to lay.
FillGrid Walked(int gridSizeX, int gridSizeY) {
    FillGrid grid(gridSizeX, gridSizeY);
    grid.InitCells();
    grid.ResetCells();
    EXPECT_TRUE(grid.FillCells());
    return grid;
}

}  // namespace

TEST(FillGridWalk, TwoByTwoWithFourCharactersFillsEveryCell) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        std::vector<std::string> path{"left over"};
        const std::optional<std::string> board = FillGrid::Shuffle("天地日月", Grid{2, 2}, path);
        ASSERT_TRUE(board);
        ExpectBoardFollowsPath(*board, path, U"天地日月", Grid{2, 2});
        EXPECT_EQ(path.size(), 4u);
    }
}

// The characters are laid by popping the walk: the first on its last cell, and the cells left empty are
// the ones the walk began with.
TEST(FillGridWalk, CharactersAreLaidFromTheEndOfTheWalk) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        FillGrid grid = Walked(3, 3);
        const std::vector<int> walk = grid.steps;
        ASSERT_EQ(walk.size(), 9u);
        std::vector<std::string> path;
        const std::u32string board = engine::utf8::Decode(grid.Shuffle(U"春夏秋冬雪", &path));
        for (int k = 0; k < 5; ++k) EXPECT_EQ(board[walk[8 - k]], U"春夏秋冬雪"[k]);
        for (int k = 5; k < 9; ++k) EXPECT_EQ(board[walk[8 - k]], U' ');
        ExpectBoardFollowsPath(engine::utf8::Encode(board), path, U"春夏秋冬雪", Grid{3, 3});
    }
}

TEST(FillGridWalk, KeysNameTheColumnThenTheRow) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Random::Seed(seed);
        std::vector<std::string> path;
        const std::string chars = FirstCharacters(12);
        const std::optional<std::string> board = FillGrid::Shuffle(chars, Grid{4, 3}, path);
        ASSERT_TRUE(board);
        const auto key = std::find(path.begin(), path.end(), "1_2");
        ASSERT_NE(key, path.end());
        EXPECT_EQ(engine::utf8::Decode(*board)[9], engine::utf8::Decode(chars)[key - path.begin()]);
    }
}

TEST(FillGridWalk, EveryBoardFollowsItsPath) {
    for (const Grid grid : WalkedSizes()) {
        const std::size_t cells = static_cast<std::size_t>(grid.x * grid.y);
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(testing::Message() << grid.x << "x" << grid.y << " seed " << seed);
            Random::Seed(seed);
            // Fewer characters than cells, all of them, and more than fit.
            const std::size_t count = seed % 3 == 0 ? cells / 2 : seed % 3 == 1 ? cells : cells + 3;
            const std::string chars = FirstCharacters(count);
            std::vector<std::string> path;
            const std::optional<std::string> board = FillGrid::Shuffle(chars, grid, path);
            ASSERT_TRUE(board);
            ExpectBoardFollowsPath(*board, path, engine::utf8::Decode(chars), grid);
        }
    }
}

// Sizes up to the 8x8 that fills the walk's layout: boards of eight rows or columns leave it no free row or
// column, so their cells' neighbours come from their sets.
TEST(FillGridWalk, FixedStartCoversTheBoardFromThere) {
    struct Case {
        int gridSizeX, gridSizeY, startX, startY;
    };
    for (const Case c : {Case{4, 5, 3, 1}, Case{1, 4, 0, 3}, Case{6, 7, 3, 6}, Case{7, 7, 0, 0},
                         Case{8, 2, 7, 1}, Case{3, 8, 1, 7}, Case{8, 3, 4, 0}, Case{8, 8, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << c.gridSizeX << " rows " << c.gridSizeY << " columns");
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            Random::Seed(seed);
            FillGrid grid(c.gridSizeX, c.gridSizeY);
            grid.InitCells();
            grid.ResetCells();
            ASSERT_TRUE(grid.FillCells(c.startX, c.startY));
            EXPECT_EQ(grid.steps.front(), c.startX * c.gridSizeY + c.startY);
            ExpectCoveringWalk(grid);
        }
    }
    // The static form walks even boards wider than six columns, and lays no path.
    const std::optional<std::string> wide = FillGrid::Shuffle(FirstCharacters(49), 7, 7, 0, 0);
    ASSERT_TRUE(wide);
    EXPECT_EQ(engine::utf8::Length(*wide), 49u);
    EXPECT_EQ(wide->find(' '), std::string::npos);
}

// The start cell is drawn row first, then column, as the list walk draws it; the rest of the walk draws
// its own way.
TEST(FillGridWalk, DrawsTheStartCellLikeTheListWalk) {
    for (const Grid grid : {Grid{4, 3}, Grid{6, 5}, Grid{2, 6}}) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(testing::Message() << grid.x << "x" << grid.y << " seed " << seed);
            Random::Seed(seed);
            const FillGrid walked = Walked(grid.y, grid.x);
            Random::Seed(seed);
            ListWalk list(grid.y, grid.x);
            list.InitCells();
            list.ResetCells();
            list.FillCells();
            while (list.steps.size() > 1) list.steps.pop();
            EXPECT_EQ(walked.steps.front(), list.steps.top()->x * grid.x + list.steps.top()->y);
        }
    }
}

TEST(FillGridWalk, ASeedReplaysTheSameBoards) {
    for (const Grid grid : WalkedSizes()) {
        const std::string chars = FirstCharacters(static_cast<std::size_t>(grid.x * grid.y));
        SCOPED_TRACE(testing::Message() << grid.x << "x" << grid.y);
        std::vector<std::string> first, again;
        Random::Seed(77);
        const std::optional<std::string> board = FillGrid::Shuffle(chars, grid, first);
        const int nextDraw = Random::Range(0, 1 << 30);
        Random::Seed(77);
        EXPECT_EQ(FillGrid::Shuffle(chars, grid, again), board);
        EXPECT_EQ(again, first);
        EXPECT_EQ(Random::Range(0, 1 << 30), nextDraw);
    }
}

TEST(FillGridWalk, SingleLinesAreCoveredOnlyFromAnEnd) {
    std::vector<std::string> path;
    for (const Grid line : {Grid{1, 1}, Grid{2, 1}, Grid{1, 2}}) {
        const std::optional<std::string> board = FillGrid::Shuffle("一二", line, path);
        ASSERT_TRUE(board);
        ExpectBoardFollowsPath(*board, path, engine::utf8::Decode(FirstCharacters(2)), line);
    }
    // Walked 0_0, 1_0, 2_0: the first character lands on the last cell.
    EXPECT_EQ(FillGrid::Shuffle("一二三", 1, 3, 0, 0), std::optional<std::string>("三二一"));

    LogCapture log;
    path = {"left over"};
    EXPECT_EQ(FillGrid::Shuffle("一二三", Grid{3, 1}, path), std::nullopt);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(FillGrid::Shuffle("一二三", Grid{1, 5}, path), std::nullopt);
    EXPECT_EQ(FillGrid::Shuffle("一二三", 1, 3, 0, 1), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a board of 3x1 is a single line"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a board of 1x5 is a single line"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a walk from 1_0 never covers the single line of a 3x1 board"));
}

TEST(FillGridWalk, RefusesBoardsItCannotWalk) {
    struct Case {
        int gridSizeX, gridSizeY, startX, startY;
        const char* error;
    };
    const Case cases[] = {
        {0, 4, 0, 0, "a board of 4x0 cannot be walked"},
        {-2, 3, 0, 0, "a board of 3x-2 cannot be walked"},
        {9, 6, 0, 0, "a board of 6x9 cannot be walked: the walk takes 1 to 8 rows and columns"},
        {3, 3, 3, 0, "the start cell 0_3 is off the 3x3 board"},
        {3, 3, 0, -1, "the start cell -1_0 is off the 3x3 board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LogCapture log;
        EXPECT_EQ(FillGrid::Shuffle("一", c.gridSizeX, c.gridSizeY, c.startX, c.startY), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
    LogCapture log;
    std::vector<std::string> path;
    EXPECT_EQ(FillGrid::Shuffle("一", Grid{6, 9}, path), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a board of 6x9 cannot be walked"));
}

TEST(FillGridWalk, LogsTheTimeOfEveryWalk) {
    LogCapture log;
    std::vector<std::string> path;
    ASSERT_TRUE(FillGrid::Shuffle("一二三四", Grid{3, 3}, path));
    const std::regex seconds(R"([0-9.e+-]+ s)");
    const std::vector<engine::LogLine> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const engine::LogLine& line) {
                                return line.level == LogLevel::Debug && std::regex_match(line.text, seconds);
                            }),
              1);
}
