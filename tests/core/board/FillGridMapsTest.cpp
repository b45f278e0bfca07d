// The map fill of boards with seven or more columns, and loading the maps.

#include "core/board/FillGrid.h"

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/board/MapLine.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/Utf8.h"
#include "tests/core/board/BoardChecks.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using engine::TemporaryFolder;

namespace {

// Columns come first: 8 across and 7 down make 56 cells, whose maps sit under the key 8_7.
const Grid kEightBySeven{8, 7};

// Maps are read from a fresh asset folder and forgotten afterwards.
class FillGridMaps : public ::testing::Test {
protected:
    FillGridMaps() { Resources::SetRoot(folder_.Path()); }
    // The asset root and FillGrid::maps outlive a test, so both are reset or the next test would
    // see this one's lines. Members are destroyed after this body, so the root is let go while
    // folder_ still exists.
    ~FillGridMaps() override {
        Resources::SetRoot({});
        FillGrid::maps.clear();
    }

    void Asset(const std::string& name, const std::string& content) const {
        folder_.WriteFile(name, content);
    }

    TemporaryFolder folder_;
};

}  // namespace

// Of the eight files written, 8_6, 7_8, 6_6 and 9_8 must be passed over. Each file's one line is
// its own key, so a list stored under the wrong key would show.
TEST_F(FillGridMaps, LoadsExactlyTheFourWideSizes) {
    for (const char* key : {"7_6", "7_7", "8_7", "8_8", "8_6", "7_8", "6_6", "9_8"})
        Asset(std::string("Map/") + key + ".txt", std::string(key) + "\n");
    FillGrid::LoadMaps();
    std::set<std::string> keys;
    for (const auto& [key, lines] : FillGrid::maps) {
        keys.insert(key);
        EXPECT_EQ(lines, std::vector<std::string>{key});
    }
    EXPECT_EQ(keys, (std::set<std::string>{"7_6", "7_7", "8_7", "8_8"}));
}

TEST_F(FillGridMaps, SplitsAtLineFeedsAloneAndKeepsLinesAsTheyStand) {
    // The empty second line is dropped, the spaces and the CR stay in place, and "last" counts
    // though no line feed ends it.
    Asset("Map/8_7.txt", "first\n\n second \r\nlast");
    FillGrid::maps["7_6"] = {"stale"};
    LogCapture log;
    FillGrid::LoadMaps();
    EXPECT_EQ(FillGrid::maps["8_7"], (std::vector<std::string>{"first", " second \r", "last"}));
    // Missing assets still get their (empty) list, replacing what was there, and a warning.
    EXPECT_TRUE(FillGrid::maps.at("7_6").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Map/7_6 is missing: boards of 7x6 cannot be filled"));
    // Malformed lines are kept, but named with their line number.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Map/8_7 line 3: "));
}

TEST_F(FillGridMaps, LaysTheCharactersOnTheMapsPlaceholders) {
    const std::string line = SnakeLine(kEightBySeven);
    // The placeholders have an order, and @ and # are its first two, so the path starts 0_0, 1_0.
    // The keys expected below rest on this.
    ASSERT_EQ(line.substr(0, 2), "@#");
    Asset("Map/8_7.txt", line + "\n");
    FillGrid::LoadMaps();

    LogCapture log;
    std::vector<std::string> path{"left over"};
    const std::u32string chars = U"一二三四五六七八九十";
    const std::optional<std::string> board =
        FillGrid::Shuffle(engine::utf8::Encode(chars), kEightBySeven, path);
    ASSERT_TRUE(board);
    // Row 0 left to right, then row 1 from the right; every placeholder beyond the answer is a space.
    EXPECT_EQ(*board, "一二三四五六七八" + std::string(6, ' ') + "十九" + std::string(40, ' '));
    // Keys are column, then row. The ninth character lies at 7_1, board index 1 * 8 + 7 = 15, and
    // the tenth at 6_1, index 14, so the board shows them in reverse after six spaces.
    EXPECT_EQ(path, (std::vector<std::string>{"0_0", "1_0", "2_0", "3_0", "4_0", "5_0", "6_0", "7_0", "7_1",
                                              "6_1"}));
    ExpectBoardFollowsPath(*board, path, chars, kEightBySeven);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "map_str = " + line));
}

TEST_F(FillGridMaps, PicksAmongTheLinesOfTheSize) {
    const std::string snake = SnakeLine(Grid{7, 6});
    std::string mirrored = snake;  // the same path run from the other end of the board
    // Reversing sends index i to 41 - i, a half turn that keeps neighbours together: @ goes from
    // index 0 to 41, which is column 6, row 5.
    std::reverse(mirrored.begin(), mirrored.end());
    Asset("Map/7_6.txt", snake + "\n" + mirrored + "\n");
    FillGrid::LoadMaps();
    ASSERT_EQ(CheckMapLine(mirrored, Grid{7, 6}), std::nullopt);

    std::set<std::string> firstKeys;
    // The fixed seed makes the picks repeatable; with both lines equally likely, 40 fills would
    // miss one only about twice in 2^40.
    engine::Random::Seed(3);
    for (int fill = 0; fill < 40; ++fill) {
        std::vector<std::string> path;
        ASSERT_TRUE(FillGrid::Shuffle("一二", Grid{7, 6}, path));
        firstKeys.insert(path.front());
    }
    EXPECT_EQ(firstKeys, (std::set<std::string>{"0_0", "6_5"}));
}

TEST_F(FillGridMaps, ABoardWithoutMapsIsNotFilled) {
    Asset("Map/8_8.txt", "\n\n");
    FillGrid::LoadMaps();
    struct Case {
        Grid grid;
        const char* error;
    };
    // An absent key and an empty list give different errors: 7_8 is never loaded, while 8_8 has
    // only empty lines and 7_6 has no file, and both of those end with an empty list.
    const Case cases[] = {
        {Grid{7, 8}, "no map for a board of 7x8 (Map/7_8 is not a map size)"},
        {Grid{8, 8}, "no map for a board of 8x8 (Map/8_8 has no lines)"},
        {Grid{7, 6}, "no map for a board of 7x6 (Map/7_6 has no lines)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LogCapture log;
        std::vector<std::string> path{"left over"};
        EXPECT_EQ(FillGrid::Shuffle("一二", c.grid, path), std::nullopt);
        EXPECT_TRUE(path.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
}

TEST_F(FillGridMaps, MoreCharactersThanTheLineHoldsAreRefused) {
    Asset("Map/7_6.txt", SnakeLine(Grid{7, 6}) + "\n");
    FillGrid::LoadMaps();
    LogCapture log;
    std::vector<std::string> path;
    // One character more than the 42 cells. The first 42 each have a placeholder, yet path must
    // come back empty; the walk fill instead lays as many as fit.
    const std::string chars = engine::utf8::Encode(std::u32string(43, U'字'));
    EXPECT_EQ(FillGrid::Shuffle(chars, Grid{7, 6}, path), std::nullopt);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no cell for character 43 of 43"));
}

// A CR LF file keeps the CR on each line, and the fill takes the line as it stands: one cell too many.
TEST_F(FillGridMaps, ACarriageReturnBecomesAnExtraCell) {
    Asset("Map/8_7.txt", SnakeLine(kEightBySeven) + "\r\n");
    FillGrid::LoadMaps();
    std::vector<std::string> path;
    const std::optional<std::string> board =
        FillGrid::Shuffle(engine::utf8::Encode(std::u32string(56, U'字')), kEightBySeven, path);
    ASSERT_TRUE(board);
    // The CR is no placeholder, so nothing replaces it and it stays as the 57th character, while
    // path has a key for each of the 56 laid.
    EXPECT_EQ(*board, engine::utf8::Encode(std::u32string(56, U'字')) + "\r");
    EXPECT_EQ(path.size(), 56u);
}

TEST(ShippedMaps, EveryLineIsAValidDistinctPath) {
    Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    LogCapture log;
    FillGrid::LoadMaps();
    for (const Grid grid : {Grid{7, 6}, Grid{7, 7}, Grid{8, 7}, Grid{8, 8}}) {
        const std::string key = std::to_string(grid.x) + "_" + std::to_string(grid.y);
        SCOPED_TRACE(key);
        const std::vector<std::string>& lines = FillGrid::maps.at(key);
        EXPECT_GE(lines.size(), 200u);
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
        for (const std::string& line : lines) EXPECT_EQ(CheckMapLine(line, grid), std::nullopt) << line;

        // Binary mode keeps the platform from turning CR LF into a line feed, which would hide a
        // CR.
        std::ifstream file(std::string(TALLYFERN_ASSETS_DIR) + "/Map/" + key + ".txt", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_TRUE(!text.empty() && text.back() == '\n');
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // A plain TEST has no fixture to reset the shared root and maps.
    Resources::SetRoot({});
    FillGrid::maps.clear();
}
