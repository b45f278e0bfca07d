// The whole game end to end on the real binary, headless, on a fresh data folder: through the home page
// and the lists by tapping nodes, a level and the next one, back to the lists, then a second start of the
// program that must find the same progress; a challenge board through the challenge lists.
//
// A run with a seed and a fixed frame time replays exactly, so a first run that stops where a round has
// started tells from its log which board the full run will meet there.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/PlayerData.h"
#include "content/User.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

using nlohmann::json;

constexpr int kSeed = 7;
constexpr const char* kStageView =
    "UI Root/Pages/StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self";
constexpr const char* kLevelList = "UI Root/Pages/LevelView/scrollview/SubLevelCell";
constexpr const char* kCategory = "UI Root/Pages/ChallengeView/list/scrollview/ChallengeCategoryCell[0]";

std::string Tap(const std::string& path, double waitAfter) {
    return "tap-node \"" + path + "\"\nwait " + std::to_string(waitAfter) + "\n";
}

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

std::string SpriteOf(const json& dump, const std::string& path) {
    return DumpEntry(dump, path).value("sprite", "");
}

struct GameFlowTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";
    int runs = 0;

    // Runs the game on `data` with this script; the exit code.
    int Run(const std::filesystem::path& data, const std::string& script) {
        const auto file = folder.WriteFile("script" + std::to_string(++runs) + ".txt", script);
        return RunTallyfern("--headless --fixed-dt 0.0166667 --seed " + std::to_string(kSeed) +
                                " --data-dir '" + data.string() + "' --script '" + file.string() + "'",
                            output);
    }
    // The round that the script has started when it ends, played on a folder of its own.
    std::optional<LoggedRound> Peek(const std::string& script, int columns) {
        const auto data = folder / ("peek" + std::to_string(runs + 1));
        if (Run(data, script + "quit\n") != 0) return std::nullopt;
        return ReadRound(ReadFile(data / "tallyfern.log"), columns);
    }
    json Dump(const std::string& name) const { return json::parse(ReadFile(folder / name)); }
};

// What the store of a data folder holds, read as the next start of the game would.
struct Stored {
    bool firstLevelFinished = false;
    bool secondLevelFinished = false;
    int gold = 0;
};

Stored ReadStore(const std::filesystem::path& data) {
    engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
    engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    PlayerData& player = Singleton<PlayerData>::Instance();
    player.Load();
    const Stored stored{player.IsLevelFinish(1, 0, 0), player.IsLevelFinish(1, 0, 1), player.Crystal()};
    Singleton<PlayerData>::ResetForTests();
    engine::InstallPrefs(nullptr);
    return stored;
}

TEST_F(GameFlowTest, AMainModeLevelThroughTheScreensIsKeptForTheNextStart) {
    const std::string toFirstLevel = "wait 0.6\n" + Tap("UI Root/Pages/HomePage/play_btn", 1.2) +
                                     Tap(kStageView, 1.2) +
                                     Tap(std::string(kLevelList) + "[0]/btn_self", 1.6);
    const auto first = Peek(toFirstLevel, 3);
    ASSERT_TRUE(first) << ReadFile(output);

    // A paid hint (30 crystals to start with, 10 a hint), every word, then on to the next level.
    const std::string toSecondLevel =
        toFirstLevel + "expect-text \"UI Root/Pages/GamePage/level_txt\" \"水果 - 1\"\n" +
        Tap("UI Root/Pages/GamePage/hint_btn", 0.6) + Tap("UI Root/Pages/UseGoldWin/card/ok", 0.6) +
        PlayAllWords(*first) + "expect-active \"UI Root/Pages/CompletePage\" 1\n" +
        Tap("UI Root/Pages/CompletePage/card/next_btn", 2.4);
    const auto second = Peek(toSecondLevel, 3);
    ASSERT_TRUE(second) << ReadFile(output);
    ASSERT_NE(second->board, first->board) << "the next level has a board of its own";

    const auto data = folder / "data";
    const std::string script = toSecondLevel +
                               "expect-text \"UI Root/Pages/GamePage/level_txt\" \"水果 - 2\"\n" +
                               Tap("UI Root/Pages/GamePage/back_btn", 1.5) +
                               "expect-active \"UI Root/Pages/LevelView\" 1\n"
                               "expect-text \"UI Root/Frame/resourceBar/gold_num\" \"20\"\n"
                               "dump " +
                               Quoted(folder / "levels.json") + "\nquit\n";
    ASSERT_EQ(Run(data, script), 0) << script << ReadFile(output);
    EXPECT_EQ(SpriteOf(Dump("levels.json"), std::string(kLevelList) + "[0]/spr_progress"), "icon-complete");
    EXPECT_EQ(SpriteOf(Dump("levels.json"), std::string(kLevelList) + "[1]/spr_progress"), "icon-progress");
    const std::string log = ReadFile(data / "tallyfern.log");
    EXPECT_EQ(log.find(" E "), std::string::npos) << log;

    const Stored stored = ReadStore(data);
    EXPECT_TRUE(stored.firstLevelFinished);
    EXPECT_FALSE(stored.secondLevelFinished);
    EXPECT_EQ(stored.gold, 20);

    // Tomorrow: the same folder, a new start of the program.
    const std::string again = "wait 0.6\n" + Tap("UI Root/Pages/HomePage/play_btn", 1.2) +
                              "expect-text \"UI Root/Frame/resourceBar/gold_num\" \"20\"\n"
                              "expect-text \"UI Root/Frame/resourceBar/star_num\" \"0\"\n" +
                              Tap(kStageView, 1.2) + "dump " + Quoted(folder / "again.json") + "\nquit\n";
    ASSERT_EQ(Run(data, again), 0) << again << ReadFile(output);
    EXPECT_EQ(SpriteOf(Dump("again.json"), std::string(kLevelList) + "[0]/spr_progress"), "icon-complete");
}

TEST_F(GameFlowTest, AChallengeBoardThroughTheChallengeLists) {
    const std::string toSizes =
        "wait 0.6\n" + Tap("UI Root/Pages/HomePage/challenge_btn", 1.2) + Tap(kCategory, 1.2);
    ASSERT_EQ(Run(folder / "sizes", toSizes + "dump " + Quoted(folder / "sizes.json") + "\nquit\n"), 0)
        << ReadFile(output);
    std::string sizeCell;
    const json sizes = Dump("sizes.json");
    for (const json& node : sizes["nodes"]) {
        const std::string path = node["path"];
        if (node["active"] && node.value("text", "") == "4x3" &&
            path.starts_with("UI Root/Pages/ChallengeLevelView"))
            sizeCell = path.substr(0, path.rfind('/'));
    }
    ASSERT_FALSE(sizeCell.empty()) << "the first category offers a 4x3 board";

    const std::string toBoard = toSizes + Tap(sizeCell, 1.6);
    const auto round = Peek(toBoard, 4);
    ASSERT_TRUE(round) << ReadFile(output);
    EXPECT_EQ(round->board.size(), 12u);

    const std::string script =
        toBoard + PlayAllWords(*round) + "expect-active \"UI Root/Pages/CompletePage\" 1\nquit\n";
    ASSERT_EQ(Run(folder / "data", script), 0) << script << ReadFile(output);
    const std::string log = ReadFile(folder / "data" / "tallyfern.log");
    EXPECT_EQ(log.find(" E "), std::string::npos) << log;
}

TEST_F(GameFlowTest, SoundSwitchedOffInTheSettingsStaysOffAfterARestart) {
    const std::string toSettings = "wait 0.6\n" + Tap("UI Root/Pages/HomePage/settings_btn", 0.8);
    const std::string checkmark = "UI Root/Pages/SettingsPage/card/rows/sound_btn/checkmark";
    const auto data = folder / "data";
    ASSERT_EQ(Run(data, toSettings + "expect-active \"" + checkmark + "\" 1\n" +
                            Tap("UI Root/Pages/SettingsPage/card/rows/sound_btn", 0.3) + "expect-active \"" +
                            checkmark + "\" 0\nquit\n"),
              0)
        << ReadFile(output);
    ASSERT_EQ(Run(data, toSettings + "expect-active \"" + checkmark + "\" 0\nquit\n"), 0) << ReadFile(output);
    engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
    EXPECT_EQ(engine::Prefs().GetInt("Mute", 0), 1);
    engine::InstallPrefs(nullptr);
}

}  // namespace
}  // namespace apptest
