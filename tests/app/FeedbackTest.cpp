// What a release shows, end to end on the real binary, headless: the line over the entered tiles while
// dragging, and the shake of a text that is no word.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "engine/io/Utf8.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

using nlohmann::json;

struct Centre {
    double x = 0, y = 0;
};

Centre CentreOf(const json& node) {
    const json& rect = node["rect"];
    return {rect["x"].get<double>() + rect["width"].get<double>() / 2,
            rect["y"].get<double>() + rect["height"].get<double>() / 2};
}

// The tile's face, whose rectangle the dump gives.
std::string Tile(int cell) {
    return std::string(kTile) + "[" + std::to_string(cell) + "]/bg";
}

// Three cells in a row of neighbours whose text is no answer word.
std::vector<int> NoWord(const LoggedRound& round) {
    const int n = static_cast<int>(round.board.size());
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; ++c) {
                if (a == b || b == c || a == c || !Neighbours(a, b, round.columns) ||
                    !Neighbours(b, c, round.columns))
                    continue;
                const std::string text = engine::utf8::Encode(std::u32string{
                    round.board[static_cast<std::size_t>(a)], round.board[static_cast<std::size_t>(b)],
                    round.board[static_cast<std::size_t>(c)]});
                if (std::find(round.words.begin(), round.words.end(), text) == round.words.end())
                    return {a, b, c};
            }
    return {};
}

TEST(FeedbackTest, ALineJoinsTheEnteredTilesAndANonWordShakesThem) {
    engine::TemporaryFolder folder;
    const std::filesystem::path output = folder / "output.txt";
    const std::string arguments = "--headless --fixed-dt 0.0166667 --seed 9 --data-dir '" +
                                  (folder / "data").string() +
                                  "' --demo challenge --category 水果 --size 4x4 ";
    const std::string start =
        folder.WriteFile("start.txt", "wait 1.2\ndump \"" + (folder / "start.json").string() + "\"\nquit\n")
            .string();
    ASSERT_EQ(RunTallyfern(arguments + "--script '" + start + "'", output), 0) << ReadFile(output);
    const std::optional<LoggedRound> round = ReadRound(ReadFile(folder / "data" / "tallyfern.log"), 4);
    ASSERT_TRUE(round);
    const std::vector<int> cells = NoWord(*round);
    ASSERT_EQ(cells.size(), 3u);
    const json before = json::parse(ReadFile(folder / "start.json"));

    // Presses go to the tiles' centres; a pressed tile shrinks about its centre.
    auto point = [&](int cell) {
        const Centre c = CentreOf(DumpEntry(before, Tile(cell)));
        return std::to_string(c.x) + " " + std::to_string(c.y);
    };
    const std::string script = "wait 1.2\npress " + point(cells[0]) + "\nmove " + point(cells[1]) +
                               "\nmove " + point(cells[2]) + "\nwait 0.1\ndump \"" +
                               (folder / "held.json").string() + "\"\nrelease\ndump \"" +
                               (folder / "released.json").string() + "\"\nwait 1\ndump \"" +
                               (folder / "rest.json").string() + "\"\nquit\n";
    ASSERT_EQ(
        RunTallyfern(arguments + "--script '" + folder.WriteFile("s.txt", script).string() + "'", output), 0)
        << script << ReadFile(output);

    // Held: two segments, each centred between two entered tiles, as long as they are apart.
    const json held = json::parse(ReadFile(folder / "held.json"));
    int segments = 0;
    for (const json& node : held["nodes"])
        if (node["name"] == "trace" && node["active"].get<bool>()) {
            const int k = segments++;
            ASSERT_LT(k, 2);
            const Centre a = CentreOf(DumpEntry(before, Tile(cells[static_cast<std::size_t>(k)])));
            const Centre b = CentreOf(DumpEntry(before, Tile(cells[static_cast<std::size_t>(k) + 1])));
            const Centre middle = CentreOf(node);
            EXPECT_NEAR(middle.x, (a.x + b.x) / 2, 2) << k;
            EXPECT_NEAR(middle.y, (a.y + b.y) / 2, 2) << k;
        }
    EXPECT_EQ(segments, 2);

    // Released: no line, the entered tiles off their places for a moment, then back where they were.
    const json released = json::parse(ReadFile(folder / "released.json"));
    const json rest = json::parse(ReadFile(folder / "rest.json"));
    for (const json& node : released["nodes"])
        if (node["name"] == "trace") {
            EXPECT_FALSE(node["active"].get<bool>());
        }
    for (const int cell : cells) {
        const double x0 = CentreOf(DumpEntry(before, Tile(cell))).x;
        EXPECT_GT(std::abs(CentreOf(DumpEntry(released, Tile(cell))).x - x0), 3) << cell;
        EXPECT_NEAR(CentreOf(DumpEntry(rest, Tile(cell))).x, x0, 0.01) << cell;
    }
    EXPECT_EQ(DumpEntry(rest, "UI Root/Pages/GamePage/found_count/label").value("text", ""),
              "已找到 0/" + std::to_string(round->words.size()));
}

}  // namespace
}  // namespace apptest
