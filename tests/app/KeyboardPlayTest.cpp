// Playing a word from the keyboard, end to end on the real binary, headless, on an 8x8 board: the arrows
// move the focus ring, Space enters, Backspace takes back, Esc clears before it goes back, Enter submits.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "engine/io/Utf8.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

constexpr int kColumns = 8;
constexpr const char* kCount = "UI Root/Pages/GamePage/found_count/label";
constexpr const char* kEntered = "UI Root/Pages/GamePage/selected_txt";
constexpr const char* kRing = "UI Root/Pages/GamePage/wordSpace/focus_ring";

std::string Expect(const std::string& path, const std::string& text) {
    return "expect-text \"" + path + "\" \"" + text + "\"\n";
}

// Arrow keys from one cell to another on a board without found tiles in the way.
std::string MoveFocus(int from, int to) {
    std::string keys;
    for (int dx = to % kColumns - from % kColumns; dx != 0; dx += dx > 0 ? -1 : 1)
        keys += dx > 0 ? "key right\n" : "key left\n";
    for (int dy = to / kColumns - from / kColumns; dy != 0; dy += dy > 0 ? -1 : 1)
        keys += dy > 0 ? "key down\n" : "key up\n";
    return keys;
}

// The first `count` characters of a word, as the entered text shows them.
std::string Characters(const LoggedRound& round, const std::vector<int>& cells, std::size_t count) {
    std::u32string text;
    for (std::size_t i = 0; i < count; ++i) text += round.board[static_cast<std::size_t>(cells[i])];
    return engine::utf8::Encode(text);
}

TEST(KeyboardPlay, AWordIsEnteredCorrectedClearedAndFoundFromTheKeyboard) {
    engine::TemporaryFolder folder;
    const std::filesystem::path output = folder / "output.txt";
    const std::string arguments = "--headless --fixed-dt 0.0166667 --seed 5 --data-dir '" +
                                  (folder / "data").string() +
                                  "' --demo challenge --category 动物 --size 8x8 ";
    ASSERT_EQ(RunTallyfern(arguments + "--frames 3", output), 0) << ReadFile(output);
    const std::optional<LoggedRound> round = ReadRound(ReadFile(folder / "data" / "tallyfern.log"), kColumns);
    ASSERT_TRUE(round);
    const std::string total = std::to_string(round->words.size());
    const std::vector<int> word = WordCells(*round).front();
    ASSERT_GE(word.size(), 2u);
    const std::string shot = (folder / "ring.png").string();
    const std::string dump = (folder / "ring.json").string();

    std::string script = "wait 1.2\nexpect-active \"" + std::string(kRing) + "\" 0\n";
    // The first arrow shows the ring on the first tile; then to the word's first cell, entering two tiles.
    script += "key down\nexpect-active \"" + std::string(kRing) + "\" 1\n" + MoveFocus(0, word[0]) +
              "key space\n" + MoveFocus(word[0], word[1]) + "key space\n" +
              Expect(kEntered, Characters(*round, word, 2));
    // A tile that is not the last one's neighbour is not entered.
    const int far = word[1] % kColumns < 4 ? word[1] + 3 : word[1] - 3;
    script += MoveFocus(word[1], far) + "key space\n" + Expect(kEntered, Characters(*round, word, 2));
    script += MoveFocus(far, word[1]) + "key backspace\n" + Expect(kEntered, Characters(*round, word, 1));
    // Esc clears the word and stays on the board.
    script += "key back\nwait 0.2\nexpect-active \"" + std::string(kEntered) +
              "\" 0\nexpect-active \"UI Root/Pages/GamePage\" 1\n";
    // The whole word, Enter on its last tile: the judge takes it as a drag's.
    int at = word[1];
    for (std::size_t i = 0; i < word.size(); ++i) {
        script += MoveFocus(at, word[i]) + (i + 1 < word.size() ? "key space\n" : "key enter\nkey enter\n");
        at = word[i];
        if (i + 2 == word.size()) script += "screenshot \"" + shot + "\"\ndump \"" + dump + "\"\n";
    }
    script += "wait 1.6\n" + Expect(kCount, "已找到 1/" + total) + "quit\n";
    ASSERT_EQ(
        RunTallyfern(arguments + "--script '" + folder.WriteFile("s.txt", script).string() + "'", output), 0)
        << script << ReadFile(output);

    // The ring sits over the focused tile, the word's last but one while it was being entered.
    const nlohmann::json scene = nlohmann::json::parse(ReadFile(dump));
    const nlohmann::json& ring = DumpEntry(scene, kRing)["rect"];
    const std::size_t focused = word.size() - 2;
    const nlohmann::json& tile =
        DumpEntry(scene, std::string(kTile) + "[" + std::to_string(word[focused]) + "]/bg")["rect"];
    const auto centre = [](const nlohmann::json& r, const char* axis, const char* side) {
        return r[axis].get<double>() + r[side].get<double>() / 2;
    };
    EXPECT_NEAR(centre(ring, "x", "width"), centre(tile, "x", "width"), 2.0);
    EXPECT_NEAR(centre(ring, "y", "height"), centre(tile, "y", "height"), 2.0);
    EXPECT_GT(ring["width"].get<double>(), tile["width"].get<double>());
}

TEST(KeyboardPlay, EscClearsTheWordBeforeItLeavesTheBoard) {
    engine::TemporaryFolder folder;
    const std::filesystem::path output = folder / "output.txt";
    const std::string script =
        "wait 0.6\n"
        "tap-node \"UI Root/Pages/HomePage/play_btn\"\nwait 1.2\n"
        "tap-node \"UI Root/Pages/StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self\"\n"
        "wait 1.2\n"
        "tap-node \"UI Root/Pages/LevelView/scrollview/SubLevelCell[0]/btn_self\"\nwait 1.6\n"
        "key down\nkey space\nexpect-active \"" +
        std::string(kEntered) +
        "\" 1\n"
        "key back\nwait 0.8\n"
        "expect-active \"" +
        std::string(kEntered) +
        "\" 0\nexpect-active \"UI Root/Pages/GamePage\" 1\n"
        "key back\nwait 1.2\n"
        "expect-active \"UI Root/Pages/GamePage\" 0\nexpect-active \"UI Root/Pages/LevelView\" 1\nquit\n";
    ASSERT_EQ(
        RunTallyfern("--headless --fixed-dt 0.0166667 --seed 5 --data-dir '" + (folder / "data").string() +
                         "' --script '" + folder.WriteFile("s.txt", script).string() + "'",
                     output),
        0)
        << ReadFile(output);
}

}  // namespace
}  // namespace apptest
