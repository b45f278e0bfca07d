/*
 * Checks how coins and finished levels move between memory and one JSON text in the preferences.
 * The tests plant a text with Store, let the PlayerData singleton load it, change it through
 * SetFinish or Crystal, and compare the raw text that Stored returns. The tables written by the
 * fixture decide which addresses exist and when groups, stars and stages count as finished. Tests
 * that reset the singleton fetch it again through Instance(). The last two tests call the stored
 * JSON functions directly, without the fixture.
 */
#include "content/PlayerData.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "base/NotificationCenter.h"
#include "content/PrefsKey.h"
#include "content/StoredJson.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Prefs.h"

namespace {

std::string Stored() {
    return engine::Prefs().GetString(PrefsKey::PLAYER_DATA);
}

// Goes past PlayerData, so the text takes effect only when progress is next loaded.
void Store(std::string_view text) {
    engine::Prefs().SetString(PrefsKey::PLAYER_DATA, text);
}

// Stage 1: groups of 6, 2 and 1 levels, a star at 1, 2 and 3 finished groups (levels_add_star 1|2|3).
// Stage 2: one group of one level, a star at 1.
class PlayerDataTest : public ContentTest {
protected:
    // The second column of a level row is its group, counted from 0. The tests address a level by
    // stage, group and place within the group, so "1_7" is stage 1, group 1, level 0.
    PlayerDataTest() {
        StageTable({"1,1|2|3,9,0,甲|乙|丙,3|3", "2,1,1,1,丁,3|3"});
        LevelTable({"1_1,0,一", "1_2,0,二", "1_3,0,三", "1_4,0,四", "1_5,0,五", "1_6,0,六", "1_7,1,七",
                    "1_8,1,八", "1_9,2,九", "2_1,0,十"});
    }
    // Member initializers run before the constructor body, so the instance is fetched before the
    // tables above are written.
    PlayerData& player = PlayerData::Instance();
};

TEST_F(PlayerDataTest, ANewPlayerHoldsThirtyCoinsAndNoStars) {
    player.Load();
    EXPECT_EQ(player.Crystal(), 30);
    EXPECT_EQ(player.StarNum(), 0);
    EXPECT_FALSE(player.IsLevelFinish(1, 0, 0));
    EXPECT_FALSE(engine::Prefs().HasKey(PrefsKey::PLAYER_DATA)) << "loading writes nothing";
    player.Save();
    EXPECT_EQ(Stored(), R"({"crystal":30,"stage_progress":{}})");
}

TEST_F(PlayerDataTest, TheStoredFormIsCompactWithKeysAsDecimalStrings) {
    player.SetFinish(1, 0, 0);
    player.SetFinish(1, 0, 1);
    // Level 2 is skipped on purpose: character i of the flags stands for level i, so levels 0, 1
    // and 3 give "1101".
    player.SetFinish(1, 0, 3);
    player.Crystal(20);
    EXPECT_EQ(Stored(), R"({"crystal":20,"stage_progress":{"1":{"category_progress":{"0":"1101"}}}})");

    player.SetFinish(2, 0, 0);
    // Finished after stage 2, yet expected before it in the text: entries are ordered by id and
    // not by the time they were added.
    player.SetFinish(1, 2, 0);
    const std::string expected =
        R"({"crystal":20,"stage_progress":{"1":{"category_progress":{"0":"1101","2":"1"}},)"
        R"("2":{"category_progress":{"0":"1"}}}})";
    EXPECT_EQ(Stored(), expected);

    // Drops the progress in memory, so what is saved next can only come from the stored text.
    Singleton<PlayerData>::ResetForTests();
    PlayerData::Instance().Load();
    PlayerData::Instance().Save();
    EXPECT_EQ(Stored(), expected) << "loading and saving again changes no byte";
}

TEST_F(PlayerDataTest, SetFinishPadsTheFlagsAndCountsOnlyNewLevels) {
    Store(R"({"crystal":30,"stage_progress":{"1":{"category_progress":{"0":"11"}}}})");
    player.Load();
    // The stored flags cover two of six levels. Setting level 5 fills levels 2 to 4 with 0, so
    // "11" becomes "110001", and 3 of 6 finished levels give 0.5.
    EXPECT_TRUE(player.SetFinish(1, 0, 5));
    EXPECT_EQ(player.saveData().stage_progress.at(1).category_progress.at(0), "110001");
    EXPECT_TRUE(player.IsLevelFinish(1, 0, 5));
    EXPECT_FALSE(player.IsLevelFinish(1, 0, 4));
    EXPECT_FLOAT_EQ(player.GetLevelFinishProgress(1, 0), 0.5f);

    // These two levels finish group 1, the stage's first finished group, which earns the star at
    // 1. The half finished group 0 adds nothing.
    player.SetFinish(1, 1, 0);
    player.SetFinish(1, 1, 1);
    const int stars = player.StarNum();
    EXPECT_EQ(stars, 1);
    // Removing the entry makes a save visible: if the repeated finish wrote anything, the key
    // would be back.
    engine::Prefs().DeleteKey(PrefsKey::PLAYER_DATA);
    EXPECT_FALSE(player.SetFinish(1, 1, 1)) << "already finished";
    EXPECT_FALSE(engine::Prefs().HasKey(PrefsKey::PLAYER_DATA)) << "nothing saved";
    EXPECT_EQ(player.StarNum(), stars);
}

TEST_F(PlayerDataTest, AddressesOutsideTheStagesAreRefusedWithoutSaving) {
    struct Case {
        int stage, group, level;
    };
    // In order: an unknown stage, a group below and one just past the range 0 to 2, a level below
    // and one just past the six of group 0, and level 1 in a group that has only level 0.
    for (const Case& c :
         {Case{9, 0, 0}, Case{1, -1, 0}, Case{1, 3, 0}, Case{1, 0, -1}, Case{1, 0, 6}, Case{1, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.group << "/" << c.level);
        EXPECT_FALSE(player.SetFinish(c.stage, c.group, c.level));
        EXPECT_FALSE(player.IsLevelFinish(c.stage, c.group, c.level));
        EXPECT_FALSE(player.IsCategoryFinish(c.stage, c.group));
        EXPECT_EQ(player.GetLevelFinishProgress(c.stage, c.group), 0.f);
    }
    // Covers the queries as well as the refused changes: none of them may write.
    EXPECT_FALSE(engine::Prefs().HasKey(PrefsKey::PLAYER_DATA));
    EXPECT_EQ(player.GetCategoryFinishNum(9), 0);
    EXPECT_FALSE(player.IsStageFinish(9));
}

TEST_F(PlayerDataTest, StarsComeFromFinishedGroupsOfKnownStages) {
    // Group 1 holds more flags than levels and still counts as finished; stage 7 is not in the table.
    Store(
        R"({"stage_progress":{"1":{"category_progress":{"1":"1111","2":"1"}},"7":{"category_progress":{"0":"1"}}}})");
    player.Load();
    EXPECT_EQ(player.Crystal(), 30) << "a member the text lacks keeps its start value";
    EXPECT_TRUE(player.IsCategoryFinish(1, 1));
    // Four flags over two levels would give 2, so the share has to be capped at 1.
    EXPECT_FLOAT_EQ(player.GetLevelFinishProgress(1, 1), 1.f);
    EXPECT_EQ(player.GetCategoryFinishNum(1), 2);
    // Two finished groups in stage 1 reach the stars at 1 and 2. Stage 7 has flags but no table
    // row, so it earns none.
    EXPECT_EQ(player.StarNum(), 2);
    EXPECT_FALSE(player.IsStageFinish(1));
    EXPECT_FALSE(player.IsStageFinish(2)) << "no progress entry";

    // Finishing group 0 completes the third group, which reaches the last star of stage 1 and
    // finishes the stage; the one level of stage 2 then brings the fourth star.
    for (int level = 0; level < 6; ++level) player.SetFinish(1, 0, level);
    EXPECT_TRUE(player.IsStageFinish(1));
    EXPECT_EQ(player.StarNum(), 3);
    player.SetFinish(2, 0, 0);
    EXPECT_EQ(player.StarNum(), 4);
}

TEST_F(PlayerDataTest, CrystalChangesPostOldThenNewAfterSaving) {
    struct Listener {
        void OnCrystal(Notification& note) {
            seen.push_back({note.GetInfo(0).AsInt(), note.GetInfo(1).AsInt()});
            // Reads the preferences while the notification is being delivered, so the new amount
            // is found here only if it was saved before the post.
            storedAtPost.push_back(Stored());
        }
        std::vector<std::pair<int, int>> seen;
        std::vector<std::string> storedAtPost;
    } listener;
    NotificationCenter::Instance().AddListener(NotificationID::CRYSTAL_CHANGE, &listener,
                                               &Listener::OnCrystal);
    player.Crystal(player.Crystal() + 10);
    player.Crystal(player.Crystal() - 25);
    // Sets the amount already held, and a notification is still expected, with 15 as both old and
    // new.
    player.Crystal(15);
    // The center was given the address of a local object, so the listener has to be removed before
    // the test returns.
    NotificationCenter::Instance().RemoveListener(NotificationID::CRYSTAL_CHANGE, &listener,
                                                  &Listener::OnCrystal);

    EXPECT_EQ(listener.seen, (std::vector<std::pair<int, int>>{{30, 40}, {40, 15}, {15, 15}}));
    EXPECT_EQ(listener.storedAtPost[0], R"({"crystal":40,"stage_progress":{}})");
    EXPECT_EQ(listener.storedAtPost[1], R"({"crystal":15,"stage_progress":{}})");
}

TEST_F(PlayerDataTest, AChangeBeforeLoadLandsOnTheStoredProgressInsteadOfReplacingIt) {
    Store(R"({"crystal":55,"stage_progress":{"1":{"category_progress":{"0":"1"}}}})");
    // No Load comes first on purpose. A change made on the start values would store 30 coins and
    // the flags "01", wiping out the 55 coins and the finished level 0.
    player.SetFinish(1, 0, 1);
    EXPECT_EQ(Stored(), R"({"crystal":55,"stage_progress":{"1":{"category_progress":{"0":"11"}}}})");
    player.Crystal(player.Crystal() + 10);
    EXPECT_EQ(player.Crystal(), 65);
}

TEST_F(PlayerDataTest, ANewerSaveKeepsTheMembersThisVersionKnows) {
    // The unknown members sit at the top level, inside a stage and in nested values including a
    // null; all must be skipped without an error.
    Store(R"({"version":3,"crystal":7,"stage_progress":{"1":{"stars":9,"category_progress":{"0":"1"}}},)"
          R"("daily":{"days":[1,2,{"x":null}]}})");
    engine::LogCapture log;
    player.Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(player.Crystal(), 7);
    EXPECT_TRUE(player.IsLevelFinish(1, 0, 0));
}

TEST_F(PlayerDataTest, UnreadableProgressIsKeptAsideAndPlayGoesOnFromTheStartValues) {
    // Forty arrays inside the enclosing object nest 41 levels, over the cap of 32, so the text is
    // refused although its crystal value is valid.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "[";
    for (int i = 0; i < 40; ++i) deep += "]";
    // One bad part rejects the whole text, so a readable crystal of 5 or 20 beside it is not used
    // either. 4294967296 is 2 to the 32nd, which would become 0 if cut to 32 bits. In the last
    // case size alone is not the reason: stage_progress is a string where an object is needed.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", R"({"crystal":20,)"},
        {"not an object", "[20]"},
        {"crystal a string", R"({"crystal":"20"})"},
        {"crystal beyond 32 bits", R"({"crystal":4294967296})"},
        {"crystal a fraction", R"({"crystal":2.5})"},
        {"crystal out of range", R"({"crystal":1e400})"},
        {"a stage id that is no number", R"({"stage_progress":{"one":{}}})"},
        {"a stage id with characters after its digits", R"({"stage_progress":{"1x":{}}})"},
        {"flags that are no string", R"({"stage_progress":{"1":{"category_progress":{"0":101}}}})"},
        {"nested too deep", R"({"crystal":5,"extra":)" + deep + "}"},
        {"too large, and its progress unreadable",
         R"({"crystal":5,"stage_progress":")" + std::string(kMaxStoredJsonBytes, 'x') + "\"}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Each case needs an instance that has not loaded yet, or progress from the case before
        // could hide a failed load.
        Singleton<PlayerData>::ResetForTests();
        Store(text);
        engine::LogCapture log;
        PlayerData::Instance().Load();

        EXPECT_EQ(PlayerData::Instance().Crystal(), 30);
        EXPECT_TRUE(PlayerData::Instance().saveData().stage_progress.empty());
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        // Stops the case here on a mismatch, because the next lines use the first error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'player_data' cannot be read"), std::string::npos) << errors[0];
        const std::string backup = BackupEntryNamedInErrors(errors);
        EXPECT_TRUE(backup.starts_with("player_data.unreadable-")) << backup;
        EXPECT_EQ(engine::Prefs().GetString(backup), text) << "the text is kept byte for byte";
        // Here loading does write, unlike for a new player, whose entry stays absent until the
        // first save.
        EXPECT_EQ(Stored(), R"({"crystal":30,"stage_progress":{}})") << "the start values replace it";
    }
}

TEST_F(PlayerDataTest, ProgressInADocumentOverTheSizeCapIsReadFromItsKnownMembers) {
    // The filler stands between the two known members, so the reader has to get past it to reach
    // stage_progress.
    const std::string text = R"({"crystal":70,"junk":")" + std::string(5 * kMaxStoredJsonBytes, 'x') +
                             R"(","stage_progress":{"1":{"category_progress":{"0":"1111"}}}})";
    Store(text);
    engine::LogCapture log;
    player.Load();

    EXPECT_EQ(player.Crystal(), 70);
    EXPECT_EQ(player.saveData().stage_progress.at(1).category_progress.at(0), "1111");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // Nothing the game uses was lost, so a single warning is expected and no error. It names the
    // backup in the same wording, which lets the same helper find it.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : log.Lines()) warnings.push_back(line.text);
    const std::string backup = BackupEntryNamedInErrors(warnings);
    EXPECT_EQ(engine::Prefs().GetString(backup), text) << "the whole text is kept aside";
    // The entry is rewritten without the filler, so the next load meets a small document.
    EXPECT_EQ(Stored(), R"({"crystal":70,"stage_progress":{"1":{"category_progress":{"0":"1111"}}}})");
}

TEST_F(PlayerDataTest, LoadAndSaveLinesFollowTheDebugSwitch) {
    Store(R"({"crystal":12})");
    {
        // The inner scope ends this capture before the switch is turned on, so the silent and the
        // logged calls are checked apart.
        engine::LogCapture log;
        player.Load();
        player.Save();
        EXPECT_EQ(log.Count(engine::LogLevel::Debug), 0u);
    }
    PlayerData::debugLog = true;
    engine::LogCapture log;
    player.Load();
    player.Save();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, R"(load: {"crystal":12,"stage_progress":{}})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, R"(save: {"crystal":12,"stage_progress":{}})"));
}

TEST(StoredJson, DocumentsNestedUpToTheCapAreReadAndDeeperOnesRefused) {
    const auto arrays = [](int depth, std::string_view inside) {
        return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
    };
    std::string objects = "1";
    // Wraps the number once per pass, so the result has exactly as many nested objects as the cap
    // allows; the number inside adds no level.
    for (int level = 0; level < kMaxStoredJsonDepth; ++level) objects = R"({"a":)" + objects + "}";
    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"arrays nested to the cap", arrays(kMaxStoredJsonDepth, ""), true},
        {"a number in the deepest array", arrays(kMaxStoredJsonDepth, "1"), true},
        {"objects nested to the cap", objects, true},
        {"arrays nested one deeper", arrays(kMaxStoredJsonDepth + 1, ""), false},
        {"objects nested one deeper", R"({"a":)" + objects + "}", false},
        {"one deeper inside an object", R"({"a":1,"b":)" + arrays(kMaxStoredJsonDepth, "") + "}", false},
    };
    // In the last case the arrays alone would just fit, but the object around them takes a level
    // too, which makes 33.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_EQ(ParseStoredJson(c.text, problem).has_value(), c.read);
        // The message spells out the cap, so changing kMaxStoredJsonDepth means changing this text
        // too. A successful parse leaves the problem empty.
        EXPECT_EQ(problem, c.read ? "" : "nested deeper than 32 levels");
    }
}

TEST(StoredJson, BackupEntriesNeverOverwriteEachOther) {
    // Without the fixture no store is set up for this test, so it installs one in memory and takes
    // it out again at the end.
    engine::InstallPrefs(engine::PreferenceStore::InMemory());
    const std::string first = SetAsideUnreadable("key", "one");
    // The same key again, so the second backup needs a name of its own or it would replace "one".
    const std::string second = SetAsideUnreadable("key", "two");
    EXPECT_NE(first, second);
    EXPECT_EQ(engine::Prefs().GetString(first), "one");
    EXPECT_EQ(engine::Prefs().GetString(second), "two");
    engine::InstallPrefs(nullptr);
}

}  // namespace
