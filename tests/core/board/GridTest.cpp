/*
 * Checks that Grid::Parse gives no grid below two values and ignores a third.
 */
#include "core/board/Grid.h"

#include <gtest/gtest.h>

TEST(Grid, ParseTakesColumnsThenRowsAndNeedsTwoValues) {
    EXPECT_EQ(Grid::Parse({}), std::nullopt);
    EXPECT_EQ(Grid::Parse({7}), std::nullopt);
    EXPECT_EQ(Grid::Parse({7, 6}), (Grid{7, 6}));
    EXPECT_EQ(Grid::Parse({8, 7, 1}), (Grid{8, 7}));
}
