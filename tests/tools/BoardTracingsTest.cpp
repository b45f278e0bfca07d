// Which answer words a player could slide over cells that are not their own, on hand-laid boards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/BoardTracings.h"

TEST(BoardTracings, FindsTheAnswerWordsThatCanBeSlidElsewhere) {
    const struct {
        const char* name;
        std::string question;
        Grid grid;
        std::vector<std::string> words;
        std::vector<std::string> path;
        std::vector<std::string> refused;
    } cases[] = {
        // On 2x2 every cell touches every other: each word can take the other's 牛 or 奶.
        {"mirrored words",
         "牛奶牛奶",
         {2, 2},
         {"牛奶", "奶牛"},
         {"0_0", "1_0", "1_1", "0_1"},
         {"牛奶", "奶牛"}},
        // 一 twice: sliding from the other 一 covers the same four cells, which the judge takes.
        {"own cells in another order", "一心意一", {2, 2}, {"一心一意"}, {"0_0", "1_0", "1_1", "0_1"}, {}},
        // Every character once: nothing but the hidden cells spells a word.
        {"unique characters",
         "苹果香瓜西蕉",
         {3, 2},
         {"苹果", "香蕉", "西瓜"},
         {"0_0", "1_0", "2_0", "2_1", "1_1", "0_1"},
         {}},
        // 海大 is a stretch of 东海 and 大西洋: the judge would take 大海 there, spoiling both words.
        {"a stretch of two other words",
         "东海大西洋花草山水人鸟鱼大海",
         {7, 2},
         {"东海", "大西洋", "大海"},
         {"0_0", "1_0", "2_0", "3_0", "4_0", "5_1", "6_1"},
         {"大海"}},
        // Far apart, a repeated character does no harm.
        {"repeats out of reach",
         "山水画风景山林",
         {7, 1},
         {"山水", "山林"},
         {"0_0", "1_0", "5_0", "6_0"},
         {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(RefusedWords(row.question, row.grid, row.words, row.path), row.refused) << row.name;
}
