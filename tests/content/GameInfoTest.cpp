/*
 * Checks how the current-level record is filled and how it moves on. Progress goes in through
 * PlayerData, SetInfo then derives the last index and the star count from it and the tables, and
 * Next picks the following level from the same progress. Finished levels must therefore be
 * recorded before SetInfo or Next runs.
 */
#include "content/GameInfo.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "content/DataCenter.h"
#include "content/PlayerData.h"
#include "engine/io/Prefs.h"

namespace {

// Stage 1: group 0 "动物" with ten levels, group 1 with one; a star for the first finished group.
class GameInfoTest : public ContentTest {
protected:
    GameInfoTest() {
        StageTable({"1,1|2,11,0,动物|水果,3|3"});
        std::vector<std::string> levels;
        for (int number = 1; number <= 10; ++number)
            levels.push_back("1_" + std::to_string(number) + ",0,老虎");
        levels.push_back("1_11,1,苹果");
        LevelTable(levels);
    }

    static void Finish(const std::set<int>& levels) {
        for (int level : levels) PlayerData::Instance().SetFinish(1, 0, level);
    }
};

TEST_F(GameInfoTest, SetInfoTakesTheGroupSizeAndTheStars) {
    // Group 1 has a single level, so this finishes the group and reaches the first star threshold,
    // 1; SetInfo should then pick up one star. Group 0 has ten levels, so its last index is 9.
    PlayerData::Instance().SetFinish(1, 1, 0);
    GameInfo& info = DataCenter::gameInfo;
    info.SetInfo(1, 0, 4, "动物");
    EXPECT_EQ(info.stageID, 1);
    EXPECT_EQ(info.subID, 0);
    EXPECT_EQ(info.index, 4);
    EXPECT_EQ(info.category, "动物");
    EXPECT_EQ(info.maxIndex, 9);
    EXPECT_EQ(info.lastStarNum, 1);
    EXPECT_FALSE(info.reachMaxIndex());
    EXPECT_EQ(DataCenter::current_game_type, GAME_TYPE::MAIN);
}

TEST_F(GameInfoTest, NextGoesToTheLevelToPlay) {
    const std::set<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* name;
        std::set<int> finished;
        int index;
        int next;
        bool hasNext;
    };
    const Case cases[] = {
        {"the first unfinished level after this one", {0, 1, 2, 3, 4, 6}, 3, 5, true},
        {"else the first unfinished one before it", {0, 1, 3, 4, 5, 6, 8, 9}, 7, 2, true},
        {"a finished group goes on one by one", all, 3, 4, true},
        {"the last level of a finished group has no next", all, 9, 9, false},
        {"no other unfinished level: the index stays", {0, 1, 2, 3, 4, 5, 6, 8, 9}, 7, 7, true},
        {"the last level of an unfinished group goes back", {1, 2, 3, 4, 5, 6, 7, 8}, 9, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::InstallPrefs(engine::PreferenceStore::InMemory());
        // Progress lives in both the store and the singleton, so both are replaced; otherwise
        // levels finished in an earlier case would count in this one.
        Singleton<PlayerData>::ResetForTests();
        Finish(c.finished);
        GameInfo info;
        info.SetInfo(1, 0, c.index, "动物");
        // No star count is -1, so the last check can tell whether Next refreshed the value or,
        // with no next level, left it alone.
        info.lastStarNum = -1;
        EXPECT_EQ(info.hasNext(), c.hasNext);
        info.Next();
        EXPECT_EQ(info.index, c.next);
        EXPECT_EQ(info.lastStarNum, c.hasNext ? PlayerData::Instance().StarNum() : -1);
    }
}

}  // namespace
