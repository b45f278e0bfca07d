// The first-play tutorial and the rewarded advert, end to end on the real binary, headless, with scripts.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/GameData.h"
#include "content/Level.h"
#include "content/PlayerData.h"
#include "content/Stage.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

constexpr int kSeed = 7;
constexpr const char* kHand = "UI Root/TutorialCanvas/widget_hand";
constexpr const char* kTopBar = "UI Root/TutorialCanvas/top_bar/lbl_top_bar";
constexpr const char* kTapMessage = "请按正确顺序在文字上滑动！";

std::string Tap(const std::string& path, double waitAfter) {
    return "tap-node \"" + path + "\"\nwait " + std::to_string(waitAfter) + "\n";
}

// Five quick taps on one tile: what a player does who has not understood that words are slid.
std::string FiveTaps() {
    std::string lines;
    for (int i = 0; i < 5; ++i) lines += "tap-node \"" + std::string(kTile) + "[0]\"\n";
    return lines + "wait 0.3\n";
}

// Runs inside one data folder and reads its store back.
struct TutorialAndAdsTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path data = folder / "data";
    std::filesystem::path output = folder / "output.txt";
    int runs = 0;

    int Run(const std::string& arguments, const std::string& script) {
        const auto file = folder.WriteFile("script" + std::to_string(++runs) + ".txt", script);
        return RunTallyfern("--headless --fixed-dt 0.0166667 --seed " + std::to_string(kSeed) +
                                " --data-dir '" + data.string() + "' " + arguments + " --script '" +
                                file.string() + "'",
                            output);
    }
    // The round a demo run of this level lays out first, on a folder of its own.
    std::optional<LoggedRound> PeekDemo(const std::string& level) {
        const auto peek = folder / ("peek" + std::to_string(++runs));
        const std::string arguments = "--headless --fixed-dt 0.0166667 --seed " + std::to_string(kSeed) +
                                      " --data-dir '" + peek.string() + "' --demo game " + level +
                                      " --frames 3";
        if (RunTallyfern(arguments, output) != 0) return std::nullopt;
        return ReadRound(ReadFile(peek / "tallyfern.log"), 3);
    }

    // Opens the store as the game does, runs `use` on it, and lets everything go again.
    template <class Use>
    void WithStore(Use use) {
        std::filesystem::create_directories(data);
        engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
        engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
        PlayerData& player = Singleton<PlayerData>::Instance();
        player.Load();
        use(player);
        Singleton<PlayerData>::ResetForTests();
        Singleton<GameData>::ResetForTests();
        Data::Stage::ResetForTests();
        Data::Level::ResetForTests();
        engine::InstallPrefs(nullptr);
    }
};

TEST_F(TutorialAndAdsTest, OnTheFirstLevelTheHandShowsTheFirstWordUntilAWordIsFound) {
    const std::string toLevel =
        "wait 0.6\n" + Tap("UI Root/Pages/HomePage/play_btn", 1.2) +
        Tap("UI Root/Pages/StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self", 1.2) +
        // The round starts when the switch to the game page is done, about 0.6 s later.
        "tap-node \"UI Root/Pages/LevelView/scrollview/SubLevelCell[0]/btn_self\"\n";
    // The board this run will meet: a first run that stops once the round has started.
    const auto peek = folder / "peek";
    const auto file = folder.WriteFile("peek.txt", toLevel + "wait 1.0\nquit\n");
    ASSERT_EQ(RunTallyfern("--headless --fixed-dt 0.0166667 --seed " + std::to_string(kSeed) +
                               " --data-dir '" + peek.string() + "' --script '" + file.string() + "'",
                           output),
              0);
    const auto played = ReadRound(ReadFile(peek / "tallyfern.log"), 3);
    ASSERT_TRUE(played);

    const std::string script = toLevel + "wait 1.6\nexpect-active \"" + kHand + "\" 0\n" +
                               "wait 0.8\nexpect-active \"" + kHand + "\" 1\n" +
                               DragLine(WordCells(*played).front()) + "wait 0.4\nexpect-active \"" + kHand +
                               "\" 0\nquit\n";
    ASSERT_EQ(Run("", script), 0) << script << ReadFile(output);
}

TEST_F(TutorialAndAdsTest, OnceTheWholeFirstGroupIsFinishedTheTutorialIsDoneForGood) {
    WithStore([](PlayerData& player) {
        for (int level = 0; level < 9; ++level) player.SetFinish(1, 0, level);
    });
    // The group's last level: the tutorial watches for taps, the round finishes the group.
    const auto last = PeekDemo("--stage 1 --group 0 --level 10");
    ASSERT_TRUE(last) << ReadFile(output);
    ASSERT_EQ(
        Run("--demo game --stage 1 --group 0 --level 10",
            "wait 1.2\n" + PlayAllWords(*last) + "expect-active \"UI Root/Pages/CompletePage\" 1\nquit\n"),
        0)
        << ReadFile(output);
    bool groupFinished = false;
    WithStore([&](PlayerData& player) { groupFinished = player.IsCategoryFinish(1, 0); });
    ASSERT_TRUE(groupFinished);

    // A level of the finished group played again: the tutorial still runs, and its end records it.
    const auto replay = PeekDemo("--stage 1 --group 0 --level 1");
    ASSERT_TRUE(replay) << ReadFile(output);
    ASSERT_EQ(Run("--demo game --stage 1 --group 0 --level 1",
                  "wait 1.2\n" + FiveTaps() + "expect-text \"" + kTopBar + "\" \"" + kTapMessage + "\"\n" +
                      DragLine(WordCells(*replay).front()) + "wait 0.5\nquit\n"),
              0)
        << ReadFile(output);
    WithStore([](PlayerData&) { EXPECT_EQ(engine::Prefs().GetInt("Offline_101", 0), 1); });

    ASSERT_EQ(Run("--demo game --stage 1 --group 0 --level 2",
                  "wait 1.2\n" + FiveTaps() + "expect-text \"" + kTopBar + "\" \"\"\nquit\n"),
              0)
        << "the tutorial does not start again\n"
        << ReadFile(output);
}

TEST_F(TutorialAndAdsTest, AWatchedTestAdvertGivesTenCrystalsAndOneClosedEarlyNothing) {
    const std::string gold = "UI Root/Frame/resourceBar/gold_num";
    const std::string close = "UI Root/TestAdvert/card/close_btn";
    const std::string script =
        "wait 0.6\n" + Tap("UI Root/Pages/HomePage/play_btn", 1.2) +
        Tap("UI Root/Pages/StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self", 1.2) +
        Tap("UI Root/Pages/LevelView/scrollview/SubLevelCell[0]/btn_self", 1.5) +
        "expect-active \"UI Root/Pages/GamePage/ads_btn\" 1\n" + Tap("UI Root/Pages/GamePage/ads_btn", 1.0) +
        "expect-active \"UI Root/TestAdvert\" 1\n" + Tap(close, 1.0) +  // closed before the countdown ends
        "expect-active \"UI Root/TestAdvert\" 0\n"
        "expect-text \"" +
        gold +
        "\" \"30\"\n"
        // The game page looks for a ready advert every 15 s.
        "wait 15.5\n"
        "expect-active \"UI Root/Pages/GamePage/ads_btn\" 1\n" +
        Tap("UI Root/Pages/GamePage/ads_btn", 5.6) + Tap(close, 0.4) +
        "expect-active \"UI Root/Frame/Award/got\" 1\n"
        "expect-text \"UI Root/Frame/Award/got/num\" \"10\"\n"
        "wait 2.0\n"
        "expect-text \"" +
        gold + "\" \"40\"\nquit\n";
    ASSERT_EQ(Run("", script), 0) << script << ReadFile(output);
    WithStore([](PlayerData& player) { EXPECT_EQ(player.Crystal(), 40); });
}

}  // namespace
}  // namespace apptest
