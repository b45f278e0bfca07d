// The round's rules with no scene: the judge's verdicts, what an accepted word leaves, hints on boards
// that are not square, and a shipped level played through as the content tool replays it.
#include "core/round/RoundRules.h"

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "core/board/FillGrid.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "tests/support/ContentReset.h"

namespace {

RoundRules Start(const std::string& question, const std::string& answer, const std::vector<std::string>& path,
                 Grid grid) {
    std::string problem;
    std::optional<RoundRules> rules = RoundRules::Start(question, answer, path, grid, problem);
    EXPECT_TRUE(rules) << problem;
    return *rules;
}

// 天(0_0) 地(1_0) 天(2_0) 和(2_1), then 水天山火 along 2_2 1_2 0_2 0_1; 人 at 1_1 is on no path.
RoundRules TwinCharacterRound() {
    return Start("天地天火人和山天水", "天地天和 水天山火",
                 {"0_0", "1_0", "2_0", "2_1", "2_2", "1_2", "0_2", "0_1"}, {3, 3});
}

// 春风 along the top row, then 天天 on the last two cells of the path.
RoundRules TwinsAtTheEnd() {
    return Start("春风天天", "春风 天天", {"0_0", "1_0", "0_1", "1_1"}, {2, 2});
}

TEST(RoundRulesTest, TheJudgeTakesAWordOnlyOnItsOwnCells) {
    using Verdict = RoundRules::Verdict;
    struct Case {
        const char* what;
        RoundRules (*round)();
        std::vector<int> cells;
        Verdict verdict;
        const char* misplaced;
    };
    const Case cases[] = {
        {"along the path", TwinCharacterRound, {0, 1, 2, 5}, Verdict::Right, ""},
        {"the twin cells swapped", TwinCharacterRound, {2, 1, 0, 5}, Verdict::Right, ""},
        {"the last stretch of the path, its twins swapped", TwinsAtTheEnd, {3, 2}, Verdict::Right, ""},
        {"a twin from elsewhere in third place", TwinCharacterRound, {0, 1, 7, 5}, Verdict::Misplaced, "天"},
        {"starting on a twin from elsewhere",
         TwinCharacterRound,
         {7, 1, 2, 5},
         Verdict::Misplaced,
         "地，天，和"},
        {"no word", TwinCharacterRound, {0, 1}, Verdict::NoWord, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundRules round = c.round();
        const RoundRules::Judgement judgement = round.Judge(c.cells);
        EXPECT_EQ(judgement.verdict, c.verdict);
        EXPECT_EQ(judgement.misplaced, c.misplaced);
        EXPECT_EQ(round.Accept(c.cells), c.verdict == Verdict::Right);
        EXPECT_EQ(round.Found(c.cells[0]), c.verdict == Verdict::Right);
    }
}

TEST(RoundRulesTest, AnAcceptedWordLeavesOnceAndItsCellsAreNeverJudgedAgain) {
    RoundRules round = Start("春风春风", "春风 春风", {"0_0", "1_0", "0_1", "1_1"}, {2, 2});
    ASSERT_TRUE(round.Accept({0, 1}));
    EXPECT_EQ(round.Answer(), "春风");
    EXPECT_EQ(round.Judge({0, 1}).verdict, RoundRules::Verdict::NoWord);
    EXPECT_FALSE(round.Accept({0, 1}));
    EXPECT_EQ(round.Answer(), "春风");
    ASSERT_TRUE(round.Accept({2, 3}));
    EXPECT_TRUE(round.Finished());
}

TEST(RoundRulesTest, AHintTracesNeighboursByColumnsOnBoardsThatAreNotSquare) {
    // 4x3: 甲乙丙丁 / 戊己庚辛 / 壬癸子丑. 丁 (cell 3) ends the top row; 戊 (cell 4) starts the next one
    // and is no neighbour of it, 辛 (cell 7) below it is.
    RoundRules round = Start("甲乙丙丁戊己庚辛壬癸子丑", "丁辛 甲乙", {"3_0", "3_1", "0_0", "1_0"}, {4, 3});
    EXPECT_TRUE(round.AreHintNeighbours(3, 7));
    EXPECT_FALSE(round.AreHintNeighbours(3, 4));
    EXPECT_EQ(round.NextHint().cells, (std::vector<int>{3, 7}));

    // A found word's cells are passed over: the next hint starts on the live 春.
    RoundRules twice = Start("春风春雨", "春风 春雨", {"0_0", "1_0", "0_1", "1_1"}, {2, 2});
    ASSERT_TRUE(twice.Accept({0, 1}));
    const RoundRules::Hint hint = twice.NextHint();
    EXPECT_EQ(hint.word, "春雨");
    EXPECT_EQ(hint.cells, (std::vector<int>{2, 3}));
}

TEST(RoundRulesTest, AShippedLevelPlaysThroughOnItsHiddenCells) {
    gametest::ResetContent();
    engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    engine::Random::Seed(7);
    FillGrid::LoadMaps();
    for (const auto& [stage, group, level] : {std::tuple{1, 0, 0}, {3, 1, 2}, {5, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage << " group " << group << " level " << level);
        const LevelData* data = GameData::Instance().GetLevelData(stage, group, level);
        ASSERT_NE(data, nullptr);
        std::string problem;
        const std::optional<RoundRules> round =
            RoundRules::Start(data->question, data->answer, data->path, data->grid, problem);
        ASSERT_TRUE(round) << problem;
        EXPECT_EQ(round->SolutionProblem(), "");
    }
    gametest::ResetContent();
}

TEST(RoundRulesTest, ABoardThatCannotBePlayedIsRefusedWithTheReason) {
    std::string problem;
    EXPECT_FALSE(RoundRules::Start("春风", "春风", {"0_0"}, Grid{2, 1}, problem));
    EXPECT_EQ(problem, "the answer has 2 characters but the path 1 cells");
}

}  // namespace
