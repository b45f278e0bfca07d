// The count and the list of words found, end to end on the real binary, headless, on an 8x8 board.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

// Node paths as both the script commands and the scene dump spell them. Below kStrip, each found
// word has a chip named word[k].
constexpr const char* kCount = "UI Root/Pages/GamePage/found_count/label";
constexpr const char* kStrip = "UI Root/Pages/GamePage/found_words";

// `folder` has to stay declared before `output`, because the initialiser of `output` already uses
// it.
struct FoundWordsTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";

    // Seed, category and size are fixed here for both runs of the test, so the board read from the
    // first run's log is the one the second run plays on.
    std::string Arguments(const std::string& rest) const {
        return "--headless --fixed-dt 0.0166667 --seed 5 --data-dir '" + (folder / "data").string() +
               "' --demo challenge --category 动物 --size 8x8 " + rest;
    }
    int Play(const std::string& script) {
        return RunTallyfern(Arguments("--script '" + folder.WriteFile("s.txt", script).string() + "'"),
                            output);
    }
};

// Ends in a newline, so that the pieces of a script can simply be joined. The text goes between
// the quotes as it is.
std::string Expect(const std::string& path, const std::string& text) {
    return "expect-text \"" + path + "\" \"" + text + "\"\n";
}

TEST_F(FoundWordsTest, TheCountAndTheStripFollowEveryWordAndTheListHoldsThemAll) {
    // Three frames are enough for the round to reach the log, and the test needs its words and
    // cells before it can write the real script.
    ASSERT_EQ(RunTallyfern(Arguments("--frames 3"), output), 0) << ReadFile(output);
    const std::optional<LoggedRound> round = ReadRound(ReadFile(folder / "data" / "tallyfern.log"), 8);
    ASSERT_TRUE(round);
    const std::string total = std::to_string(round->words.size());
    // The script below uses words and cells 0 to 3, so this also keeps those indices in range.
    ASSERT_GE(round->words.size(), 20u) << "an 8x8 board holds many words";
    const auto cells = WordCells(*round);

    std::string script = "wait 1.2\n" + Expect(kCount, "已找到 0/" + total);
    // Words 0, 1 and 2 are entered in the log's order, which is why word[k] is expected to read
    // words[k] both in the list and in the strip.
    for (int k = 0; k < 3; ++k) script += DragLine(cells[static_cast<std::size_t>(k)], 3) + "wait 1.4\n";
    // The strip is dumped now, with exactly three words found and before the tap that opens the
    // list over the round.
    script += Expect(kCount, "已找到 3/" + total) + "dump \"" + (folder / "strip.json").string() + "\"\n";
    script += "tap-node \"" + std::string(kStrip) + "\"\nwait 0.6\n";
    for (int k = 0; k < 3; ++k)
        script += Expect("UI Root/Pages/FoundWordsPage/card/words/word[" + std::to_string(k) + "]/label",
                         round->words[static_cast<std::size_t>(k)]);
    script += Expect("UI Root/Pages/FoundWordsPage/card/count_txt", "已找到 3/" + total);
    // A tap on a word shows its card over the list; the back key closes the card alone.
    script += "tap-node \"UI Root/Pages/FoundWordsPage/card/words/word[1]\"\nwait 0.6\n" +
              Expect("UI Root/Pages/WordCard/card/word_txt", round->words[1]) +
              "expect-active \"UI Root/Pages/WordCard/card/pinyin_txt\" 1\n"
              "key back\nwait 0.6\n"
              "expect-active \"UI Root/Pages/WordCard\" 0\n"
              "expect-active \"UI Root/Pages/FoundWordsPage\" 1\n";
    // The back key closes the list and leaves the round where it was.
    script +=
        "key back\nwait 0.6\n"
        "expect-active \"UI Root/Pages/FoundWordsPage\" 0\n"
        "expect-active \"UI Root/Pages/GamePage\" 1\n" +
        DragLine(cells[3], 3) + "wait 1.4\n" + Expect(kCount, "已找到 4/" + total) + "quit\n";
    // A failed expectation in the script ends the run with a code other than 0, so strip.json is
    // read only after a full pass.
    ASSERT_EQ(Play(script), 0) << script << ReadFile(output);

    // In the strip the newest word comes first, from the left, every chip under the board.
    const nlohmann::json dump = nlohmann::json::parse(ReadFile(folder / "strip.json"));
    const nlohmann::json& board = DumpEntry(dump, "UI Root/Pages/GamePage/wordSpace");
    // Lower than any real position, so the first chip passes and sets the mark for the next.
    double lastX = -1e9;
    // Counts down because the newest word has the highest index: word[2] must be leftmost, then
    // word[1], then word[0], each x greater than the last.
    for (int k = 2; k >= 0; --k) {
        const std::string chip = std::string(kStrip) + "/word[" + std::to_string(k) + "]";
        EXPECT_EQ(DumpEntry(dump, chip + "/label").value("text", ""),
                  round->words[static_cast<std::size_t>(k)]);
        const nlohmann::json& rect = DumpEntry(dump, chip)["rect"];
        EXPECT_GT(rect["x"].get<double>(), lastX) << k;
        lastX = rect["x"].get<double>();
        // In the dump's `rect`, y points up and names the lower edge. A chip at y -360 with height
        // 40 has its top at -320, which is under a board whose lower edge is at -300.
        EXPECT_LT(rect["y"].get<double>() + rect["height"].get<double>(), board["rect"]["y"].get<double>());
    }
}

}  // namespace
}  // namespace apptest
