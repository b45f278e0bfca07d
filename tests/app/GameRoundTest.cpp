// A round played end to end on the real binary, headless, by an automation script: the board's hidden path
// is read from the round's log lines of a first run with the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/Challenge.h"
#include "content/Configuration.h"
#include "content/GameData.h"
#include "content/Level.h"
#include "content/PlayerData.h"
#include "content/Stage.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/Utf8.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace {

using apptest::DragLine;
using apptest::FindMisplacedSpelling;
using apptest::LoggedRound;
using apptest::Misplaced;
using apptest::Neighbours;
using apptest::ReadFile;
using apptest::ReadRound;
using apptest::RunTallyfern;
using apptest::WordCells;

// The runs of one test share a data folder, so progress stored between Peek and Play is there when
// Play starts.
struct GameRoundTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";

    // Peek and Play both build their command line here. With the same level and seed, Play meets
    // the board that Peek read from the log.
    std::string Arguments(const std::string& level, int seed, const std::string& rest) const {
        return "--headless --fixed-dt 0.0166667 --seed " + std::to_string(seed) + " --data-dir '" +
               (folder / "data").string() + "' --demo game " + level + " " + rest;
    }
    // The round a first, short run with this seed lays out.
    std::optional<LoggedRound> Peek(const std::string& level, int seed, int columns) {
        if (RunTallyfern(Arguments(level, seed, "--frames 3"), output) != 0) return std::nullopt;
        return ReadRound(ReadFile(folder / "data" / "tallyfern.log"), columns);
    }
    int Play(const std::string& level, int seed, const std::string& script) {
        const auto file = folder.WriteFile("round.txt", script);
        return RunTallyfern(Arguments(level, seed, "--script '" + file.string() + "'"), output);
    }
};

// Progress as the player would have it: every level of stage 1's first group but the last finished.
void FinishAllButTheLastLevel(const std::filesystem::path& dataFolder) {
    // The store has to be installed before the player is loaded from it.
    engine::InstallPrefs(engine::PreferenceStore::Open(dataFolder / "prefs.db"));
    engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    PlayerData& player = Singleton<PlayerData>::Instance();
    player.Load();
    for (int level = 0; level < 9; ++level) player.SetFinish(1, 0, level);
    // These objects outlive the function, so they are reset before the store is taken away and the
    // game opens the same file in its own process.
    Singleton<PlayerData>::ResetForTests();
    Singleton<GameData>::ResetForTests();
    Data::Stage::ResetForTests();
    Data::Level::ResetForTests();
    engine::InstallPrefs(nullptr);
}

// Loads the player afresh from the file the game wrote. It sets no asset root itself; the test
// that calls it has already done so through FinishAllButTheLastLevel.
bool LevelFinishedInStore(const std::filesystem::path& dataFolder, int stage, int group, int level) {
    engine::InstallPrefs(engine::PreferenceStore::Open(dataFolder / "prefs.db"));
    PlayerData& player = Singleton<PlayerData>::Instance();
    player.Load();
    // Copied out before the resets, because `player` refers to the singleton's instance.
    const bool finished = player.IsLevelFinish(stage, group, level);
    Singleton<PlayerData>::ResetForTests();
    Singleton<GameData>::ResetForTests();
    Data::Stage::ResetForTests();
    Data::Level::ResetForTests();
    engine::InstallPrefs(nullptr);
    return finished;
}

TEST_F(GameRoundTest, EveryWordIsAcceptedTheLevelIsRecordedAndTheStarToastFollows) {
    const std::string level = "--stage 1 --group 0 --level 10";
    const auto round = Peek(level, 11, 3);
    ASSERT_TRUE(round) << ReadFile(output);
    FinishAllButTheLastLevel(folder / "data");

    // Two neighbours that spell no answer word: dropped without a word.
    std::vector<int> noWord;
    for (int a = 0; a < static_cast<int>(round->board.size()) && noWord.empty(); ++a)
        for (int b = 0; b < static_cast<int>(round->board.size()) && noWord.empty(); ++b) {
            const std::string text = engine::utf8::Encode(std::u32string{round->board[a], round->board[b]});
            if (Neighbours(a, b, 3) && round->board[a] != U' ' && round->board[b] != U' ' &&
                std::find(round->words.begin(), round->words.end(), text) == round->words.end())
                noWord = {a, b};
        }
    ASSERT_FALSE(noWord.empty());

    std::string script = "wait 1.2\n" + DragLine(noWord) +
                         "expect-active \"UI Root/Pages/GamePage/selected_txt\" 0\n"
                         "expect-active \"UI Root/Pages/GamePage/level_txt\" 1\n";
    script += apptest::PlayAllWords(*round);
    script +=
        "expect-active \"UI Root/Pages/CompletePage\" 1\n"
        "wait 2.8\n"
        "expect-active \"UI Root/Frame/Award/got\" 1\n"
        "expect-text \"UI Root/Frame/Award/got/num\" \"1\"\n"
        "quit\n";
    ASSERT_EQ(Play(level, 11, script), 0) << script << ReadFile(output);
    const std::string log = ReadFile(folder / "data" / "tallyfern.log");
    EXPECT_EQ(log.find(" E "), std::string::npos) << log;
    EXPECT_TRUE(LevelFinishedInStore(folder / "data", 1, 0, 9));
}

TEST_F(GameRoundTest, AnAnswerThroughTheWrongCellsAsksToReSelect) {
    // Idioms that share characters (the shipped levels keep every character to one word), on the game's
    // own assets otherwise; a seed whose board lets one be spelled through other cells.
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::copy(TALLYFERN_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    folder.WriteFile("assets/Config/stage.csv",
                     "id,levels_add_star,game_num,lock_star,category,grid\n\n"
                     "int,List<int>,int,int,List<string>,List<int>\n"
                     "1,1,1,0,水果,3|3\n2,1,1,0,品德成语,7|6\n");
    folder.WriteFile(
        "assets/Config/level.csv",
        "id,catagory_index,words\n\nstring,int,List<string>\n1_1,0,西瓜|葡萄|苹果|火龙果\n"
        "2_1,0,痛改前非|谦虚谨慎|光明磊落|赤胆忠心|乐善好施|光明正大|公而忘私|襟怀坦白|从善如流|一诺千金\n");
    const std::string level = "--stage 2 --group 0 --level 1 --assets '" + assets.string() + "'";
    std::optional<Misplaced> misplaced;
    int seed = 1;
    for (; seed <= 40 && !misplaced; ++seed) {
        const auto round = Peek(level, seed, 7);
        ASSERT_TRUE(round) << ReadFile(output);
        misplaced = FindMisplacedSpelling(*round);
        if (misplaced) break;
    }
    ASSERT_TRUE(misplaced) << "no seed up to 40 gives a board with a misplaced spelling";
    const std::string script = "wait 1.2\n" + DragLine(misplaced->cells) +
                               "wait 0.5\n"
                               "expect-text \"UI Root/Pages/Alert/card/info\" \"\\\"" +
                               misplaced->named +
                               "\\\"请重新选择旁边格子上相同的字\"\n"
                               "tap-node \"UI Root/Pages/Alert/card/ok\"\n"
                               "wait 0.5\n"
                               "expect-active \"UI Root/Pages/Alert\" 0\n"
                               "expect-active \"UI Root/Pages/GamePage/selected_txt\" 0\n"
                               "quit\n";
    ASSERT_EQ(Play(level, seed, script), 0) << script << ReadFile(output);
}

// A word whose cells run in a straight line, each the neighbour of the one before: a flick from its first
// tile to its last crosses all the others.
std::optional<std::vector<int>> StraightWord(const LoggedRound& round) {
    for (const std::vector<int>& cells : WordCells(round)) {
        if (cells.size() < 3) continue;
        const int columnStep = cells[1] % round.columns - cells[0] % round.columns;
        const int rowStep = cells[1] / round.columns - cells[0] / round.columns;
        bool straight = Neighbours(cells[0], cells[1], round.columns);
        for (std::size_t i = 2; i < cells.size() && straight; ++i)
            straight = cells[i] % round.columns - cells[i - 1] % round.columns == columnStep &&
                       cells[i] / round.columns - cells[i - 1] / round.columns == rowStep;
        if (straight) return cells;
    }
    return std::nullopt;
}

// Input the player gives quickly is never lost: a word dragged while the one before still flies off, a
// drag with one pointer sample per tile, and a flick whose one move crosses tiles it never samples.
TEST_F(GameRoundTest, WordsEnteredQuicklyAreAllTaken) {
    const std::string level = "--stage 1 --group 0 --level 10";
    std::optional<LoggedRound> round;
    std::optional<std::vector<int>> straight;
    int seed = 1;
    for (; seed <= 60 && !straight; ++seed) {
        round = Peek(level, seed, 3);
        ASSERT_TRUE(round) << ReadFile(output);
        straight = StraightWord(*round);
        if (straight) break;
    }
    ASSERT_TRUE(straight) << "no seed up to 60 lays a word in a straight line";

    struct Case {
        const char* what;
        std::function<std::string(const std::vector<int>&)> enter;  // one word's lines
    };
    const Case cases[] = {
        {"each word dragged one second after the one before",
         [](const std::vector<int>& cells) { return DragLine(cells) + "wait 1.0\n"; }},
        {"each word dragged with one move per tile",
         [](const std::vector<int>& cells) { return DragLine(cells, 1) + "wait 1.4\n"; }},
        {"the straight word flicked from its first tile to its last in one move",
         [&](const std::vector<int>& cells) {
             return (cells == *straight ? DragLine({cells.front(), cells.back()}, 1) : DragLine(cells)) +
                    "wait 1.4\n";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder / "data");
        FinishAllButTheLastLevel(folder / "data");  // a level is recorded only when the ones before it are
        std::string script = "wait 1.2\n";
        for (const std::vector<int>& cells : WordCells(*round)) script += c.enter(cells);
        script += "wait 1.5\nquit\n";
        EXPECT_EQ(Play(level, seed, script), 0) << script << ReadFile(output);
        // Every word taken finishes the level.
        EXPECT_TRUE(LevelFinishedInStore(folder / "data", 1, 0, 9)) << script;
    }
}

// Every tile of a drag the judge drops, the last one too, is back at its full size.
TEST_F(GameRoundTest, ADroppedDragLeavesNoTileShrunk) {
    const std::string level = "--stage 1 --group 0 --level 10";
    const auto round = Peek(level, 11, 3);
    ASSERT_TRUE(round) << ReadFile(output);
    // 鸭 then 毛: neighbours that spell no word.
    const std::vector<int> noWord = {0, 1};
    ASSERT_TRUE(Neighbours(0, 1, 3));
    const auto dumpFile = folder / "dump.json";
    const std::string script =
        "wait 1.2\n" + DragLine(noWord) + "wait 0.5\ndump \"" + dumpFile.string() + "\"\nquit\n";
    ASSERT_EQ(Play(level, 11, script), 0) << script << ReadFile(output);
    const nlohmann::json dump = nlohmann::json::parse(ReadFile(dumpFile));
    const double side = apptest::DumpEntry(dump, std::string(apptest::kTile) + "[4]/bg")["rect"]["width"];
    for (int cell = 0; cell < 9; ++cell)
        EXPECT_DOUBLE_EQ(apptest::DumpEntry(dump, std::string(apptest::kTile) + "[" + std::to_string(cell) +
                                                      "]/bg")["rect"]["width"],
                         side)
            << "tile " << cell;
}

}  // namespace
