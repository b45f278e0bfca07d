/*
 * Checks how the stage and level tables become a catalogue of levels, and how opening a level
 * draws a board for it. The fixture writes both tables before a test first asks for GameData, with
 * one sound stage and several that each break in their own way. GetStageLevel gives the catalogue
 * entries without boards, while GetLevelData on GameData also fills in the question and path.
 * Failures must give a null pointer or a count of 0, and the tests look for the matching log
 * lines.
 */
#include "content/GameData.h"

#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Utf8.h"

namespace {

using Strings = std::vector<std::string>;

// Stage 1 mixes its groups (levels 1 and 3 in group 0, level 2 in group 1); stage 2's only level has more
// characters than its board has cells; stage 3 has no board size; stage 4 lists a level the level table
// lacks; stage 5's single column cannot be walked.
class GameDataTest : public ContentTest {
protected:
    GameDataTest() {
        // The third column is the number of levels and the last one the board size. Stage 1
        // therefore has three levels in two groups on a 3x3 board.
        StageTable({
            "1,1|2,3,0,动物|水果,3|3",
            "2,1,1,1,数字,2|2",
            "3,1,1,1,成语,3",
            "4,1,2,1,颜色,3|3",
            "5,1,1,1,方向,1|3",
        });
        // Row names are stage and level, both counted from 1, while the second column is the
        // group, counted from 0. Stage 2 puts 5 characters on 4 cells, and row 4_1 is absent.
        LevelTable({
            "1_1,0,老虎|狮子",
            "1_2,1,苹果|香蕉",
            "1_3,0,大熊猫|猴子",
            "2_1,0,一二三四五",
            "3_1,0,一心一意",
            "4_2,0,红色",
            "5_1,0,东南西",
        });
    }
};

TEST_F(GameDataTest, ALevelsIndexIsItsRankInItsGroup) {
    GameData& games = GameData::Instance();
    EXPECT_EQ(games.stageNum(), 5);
    EXPECT_EQ(games.GetCatagoryLevelCount(1, 0), 2);
    EXPECT_EQ(games.GetCatagoryLevelCount(1, 1), 1);

    const StageLevelData* stage = games.GetStageLevel(1);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetCatagoryLevel(0), nullptr);
    const std::vector<LevelData>& group = *stage->GetCatagoryLevel(0);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].answer, "老虎 狮子");
    // Levels 1 and 3 get the indexes 0 and 1, because level 2 belongs to the other group and is
    // not counted here.
    EXPECT_EQ(group[1].answer, "大熊猫 猴子") << "level 3 is index 1 of group 0";
    EXPECT_EQ(group[1].grid.x, 3);
    EXPECT_EQ(group[1].grid.y, 3);
    EXPECT_EQ(group[1].question, "") << "no board before the level is opened";
    EXPECT_EQ(stage->GetCatagoryLevel(1)->front().answer, "苹果 香蕉");
    // The same pointer must come back, so pointers handed out earlier still refer to the current
    // entry.
    EXPECT_EQ(games.GetStageLevel(1), stage) << "built once";
}

TEST_F(GameDataTest, AddressesOutsideTheCatalogueGiveNothing) {
    GameData& games = GameData::Instance();
    struct Case {
        int stage, group, index;
    };
    engine::LogCapture log;
    // Group 0 has two levels and group 1 has one, so these cases sit just outside each edge: group
    // -1 and 2, index -1 and 2, and index 1 in group 1.
    for (const Case& c : {Case{1, -1, 0}, Case{1, 2, 0}, Case{1, 0, -1}, Case{1, 0, 2}, Case{1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.group << "/" << c.index);
        EXPECT_EQ(games.GetLevelData(c.stage, c.group, c.index), nullptr);
        // The same address is tried on the stage itself, since both lookups must check their
        // bounds.
        EXPECT_EQ(games.GetStageLevel(c.stage)->GetLevelData(c.group, c.index), nullptr);
    }
    EXPECT_EQ(games.GetCatagoryLevelCount(1, 2), 0);
    EXPECT_EQ(games.GetCatagoryLevelCount(1, -1), 0);

    EXPECT_EQ(games.GetStage(9), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "can't find Stage Data with id:9"));
    EXPECT_EQ(games.GetStageLevel(9), nullptr);
    EXPECT_EQ(games.GetCatagoryLevelCount(9, 0), 0);
    EXPECT_EQ(games.GetLevelData(9, 0, 0), nullptr);

    // Stage 3 is in the table, but its grid cell holds the single number 3, so no levels are built
    // for it.
    EXPECT_EQ(games.GetStageLevel(3), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Stage 3: its grid does not name a board size"));
}

TEST_F(GameDataTest, EveryOpeningDrawsABoardThatHidesTheAnswerAlongItsPath) {
    GameData& games = GameData::Instance();
    const LevelData* first = games.GetLevelData(1, 0, 1);
    ASSERT_NE(first, nullptr);
    // Board and path are copied, because the second opening overwrites them in the same LevelData.
    const std::string firstBoard = first->question;
    const Strings firstPath = first->path;

    const LevelData* second = games.GetLevelData(1, 0, 1);
    ASSERT_EQ(second, first) << "the catalogue keeps one LevelData per level; the new board replaces the old";
    // The board fills all nine cells although the answer has 5 characters; the other four cells
    // are filler outside the path.
    EXPECT_EQ(engine::utf8::Length(second->question), 9u);
    EXPECT_EQ(second->path.size(), 5u);
    EXPECT_EQ(SpellAlongPath(second->question, second->path, second->grid), "大熊猫猴子");
    EXPECT_EQ(SpellAlongPath(firstBoard, firstPath, first->grid), "大熊猫猴子")
        << "each board with its own path";
}

TEST_F(GameDataTest, ABoardThatCannotBeMadeIsLoggedAndGivesNothing) {
    // Stage 2 has more characters than cells. Stage 5 has three characters for three cells, so
    // there it is the shape and not the count that fails.
    for (const int stage : {2, 5}) {
        SCOPED_TRACE(stage);
        engine::LogCapture log;
        EXPECT_EQ(GameData::Instance().GetLevelData(stage, 0, 0), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 fmt::format("No board for stage {} group 0 level 0", stage)));
        // This lookup only reads the catalogue. It shows that the level still exists after the
        // failed opening and holds no half-made board.
        const LevelData* level = GameData::Instance().GetStageLevel(stage)->GetLevelData(0, 0);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->question, "");
        EXPECT_EQ(level->path, Strings{});
    }
}

TEST_F(GameDataTest, AMissingLevelRowIsLoggedAndTheOthersKept) {
    engine::LogCapture log;
    // The stage table promises two levels and only 4_2 has a row, so the count is 1 and not 2.
    EXPECT_EQ(GameData::Instance().GetCatagoryLevelCount(4, 0), 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Stage 4 has 2 levels but Config/level has no row '4_1'"));
}

// Parse works from its arguments alone, so this test needs no fixture or tables.
TEST(LevelData, ParseJoinsTheWordsAndLeavesTheBoardEmpty) {
    const LevelData level = LevelData::Parse(Grid{4, 3}, {"一心一意", "", "三心二意"});
    // The empty word is kept when joining, which leaves two spaces in a row.
    EXPECT_EQ(level.answer, "一心一意  三心二意");
    EXPECT_EQ(level.grid.x, 4);
    EXPECT_EQ(level.grid.y, 3);
    EXPECT_EQ(level.question, "");
    EXPECT_TRUE(level.path.empty());
}

}  // namespace
