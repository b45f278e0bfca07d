// Hints: which word and which tiles, the highlight and its dismissal, the flashing cycle.
#include <utility>

#include <gtest/gtest.h>

#include "tests/play/round/RoundFixture.h"

namespace roundtest {
namespace {

// Two words: 春风 along 0_0 1_0, then 花开 along 1_1 2_1; two more 春 (2_0, 0_1) lie next to 风 as well.
Board TwoWordBoard() {
    return {{"春风春", "春花开", "甲乙丙"}, "春风 花开", {"0_0", "1_0", "1_1", "2_1"}};
}

std::vector<std::string> Keys(const std::vector<engine::Ref<Word>>& tiles) {
    std::vector<std::string> keys;
    for (const engine::Ref<Word>& tile : tiles) keys.push_back(OrderWords::CellKey(*tile));
    return keys;
}

using HintsTest = RoundFixture;
using Keys_ = std::vector<std::string>;

TEST_F(HintsTest, TheHintIsTheFirstWordStillToFind) {
    Play(TwoWordBoard());
    round->SetCurTip();
    EXPECT_EQ(round->cur_tip_str, "春风");
    EXPECT_EQ(Keys(round->cur_tip_words), (Keys_{"0_0", "1_0"}));

    // Finding the second word first leaves the hint on the first.
    EnterAndJudge({&Tile(1, 1), &Tile(2, 1)});
    round->SetCurTip();
    EXPECT_EQ(round->cur_tip_str, "春风");

    // Finding the hinted word clears it; the next hint is the word after it.
    Play(TwoWordBoard());
    round->SetCurTip();
    EnterAndJudge({&Tile(0, 0), &Tile(1, 0)});
    EXPECT_EQ(round->cur_tip_str, "");
    round->SetCurTip();
    EXPECT_EQ(round->cur_tip_str, "花开");
    EXPECT_EQ(Keys(round->cur_tip_words), (Keys_{"1_1", "2_1"}));
}

TEST_F(HintsTest, TheHintSpellsItsWordFromALiveStartThroughNeighbours) {
    const struct {
        const char* what;
        Board board;
        std::vector<std::pair<int, int>> found;  // the column and row of a word found before the hint
        const char* hint;
        Keys_ tiles;
    } cases[] = {
        {"山 at 0_0 has no 水 beside it; the second 山 at 2_1 has",
         {{"山甲乙", "丙丁山", "戊水己"}, "山水", {"2_1", "1_2"}},
         {},
         "山水",
         {"2_1", "1_2"}},
        // Neighbours are told apart by column, which a wide board would confuse with a count of rows.
        {"on a 4x3 board 风 at 0_0 is no neighbour of 春 at 3_0, but 风 at 3_1 is",
         {{"风甲乙春", "丙丁戊风", "己庚辛壬"}, "春风", {"3_0", "3_1"}},
         {},
         "春风",
         {"3_0", "3_1"}},
        {"the found word's 春 at 1_0 lies beside the next word's 风 and comes before its 春",
         {{"山春丙", "丁风春", "戊己庚"}, "山春 春风", {"0_0", "1_0", "2_1", "1_1"}},
         {{0, 0}, {1, 0}},
         "春风",
         {"2_1", "1_1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.board);
        std::vector<Word*> found;
        for (const auto& [column, row] : c.found) found.push_back(&Tile(column, row));
        if (!found.empty()) EnterAndJudge(found);
        round->SetCurTip();
        EXPECT_EQ(round->cur_tip_str, c.hint);
        EXPECT_EQ(Keys(round->cur_tip_words), c.tiles);
    }
}

TEST_F(HintsTest, AskingTwiceShowsTheSameTilesAndDropsTheInput) {
    Play(TwoWordBoard());
    round->UseHint();
    const auto first = Keys(round->cur_tip_words);
    Tile(2, 2).selected(true);
    round->InputWord(Tile(2, 2));
    round->UseHint();
    EXPECT_EQ(Keys(round->cur_tip_words), first);
    EXPECT_TRUE(round->inputButtonList.empty());
}

TEST_F(HintsTest, TouchingAHintTileHidesTheHighlightAndOtherTilesDoNot) {
    Play(TwoWordBoard());
    round->UseHint();
    Run(0.3);
    EXPECT_FLOAT_EQ(Tile(0, 0).bg_tip->color.a, 0.59f);
    EXPECT_FLOAT_EQ(Tile(1, 0).bg_tip->color.a, 0.59f);

    Tile(2, 2).OnPress(true);
    Run(0.1);
    EXPECT_FLOAT_EQ(Tile(0, 0).bg_tip->color.a, 0.59f);

    Tile(1, 0).OnPress(true);
    Run(0.1);
    EXPECT_EQ(Tile(0, 0).bg_tip->color.a, 0);
    EXPECT_EQ(Tile(1, 0).bg_tip->color.a, 0);
    // The flashing has ended too, and the hint word stays active.
    Run(1.5);
    EXPECT_EQ(Tile(0, 0).label->color, round->word_init_color);
    EXPECT_EQ(round->cur_tip_str, "春风");
}

TEST_F(HintsTest, AThreeCharacterHintFlashesEveryHalfSecondAndRepeatsAfterItsPause) {
    const Board three{{"白日依", "甲乙丙", "丁戊己"}, "白日依", {"0_0", "1_0", "2_0"}};
    Play(three);
    round->UseHint();
    // Lit: the red channel well above the ink's, on its way to white or back.
    const auto lit = [&](int column) {
        return Tile(column, 0).label->color.r > round->word_init_color.r + 0.2f;
    };
    const struct {
        double at;
        bool first, second, third;
    } timeline[] = {
        {0.25, true, false, false},  {0.75, false, true, false}, {1.25, false, false, true},
        {2.70, false, false, false}, {3.05, true, false, false},
    };
    double now = 0;
    for (const auto& moment : timeline) {
        Run(moment.at - now);
        now = moment.at;
        SCOPED_TRACE(moment.at);
        EXPECT_EQ(lit(0), moment.first);
        EXPECT_EQ(lit(1), moment.second);
        EXPECT_EQ(lit(2), moment.third);
    }
}

TEST_F(HintsTest, NoHintOnABoardWithoutTilesOrGrid) {
    round->UseHint();
    EXPECT_EQ(round->cur_tip_str, "");
    const Board square = TwoWordBoard();
    round->StartGame(square.Question(), square.answer, square.path, std::nullopt);
    Run(1.05);
    ASSERT_EQ(round->allButtonList.size(), 9u);
    round->UseHint();
    EXPECT_EQ(round->cur_tip_str, "");
}

}  // namespace
}  // namespace roundtest
