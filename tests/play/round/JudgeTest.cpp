// The judge: which entered tiles make an answer, the re-select message, and what an accepted word leaves.
#include <gtest/gtest.h>

#include "content/DataCenter.h"
#include "overlays/dialogs/Alert.h"
#include "tests/play/round/RoundFixture.h"

namespace roundtest {
namespace {

struct JudgeTest : RoundFixture {
    void SetUp() override { Play(TwinCharacterBoard()); }
};

struct Cell {
    int column, row;
};

// The board of TwinCharacterBoard with its words the other way round: the twin word ends the path.
Board TwinWordLastBoard() {
    return {{"天地天", "火人和", "山天水"},
            "水天山火 天地天和",
            {"2_2", "1_2", "0_2", "0_1", "0_0", "1_0", "2_0", "2_1"}};
}

struct EntryCase {
    const char* what;
    Board board;
    std::vector<Cell> cells;
    bool accepted;
    const char* alert;  // the message when refused as misplaced; "" when none
};

TEST_F(JudgeTest, AWordHoldingACharacterTwiceIsJudgedByItsCells) {
    const Board first = TwinCharacterBoard();
    const Board last = TwinWordLastBoard();
    const EntryCase cases[] = {
        {"along the path", first, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, true, ""},
        {"the twin cells swapped", first, {{2, 0}, {1, 0}, {0, 0}, {2, 1}}, true, ""},
        {"the twin cells swapped at the end of the path", last, {{2, 0}, {1, 0}, {0, 0}, {2, 1}}, true, ""},
        {"a twin from elsewhere in third place",
         first,
         {{0, 0}, {1, 0}, {1, 2}, {2, 1}},
         false,
         "\"天\"请重新选择旁边格子上相同的字"},
        {"starting on a twin from elsewhere",
         first,
         {{1, 2}, {1, 0}, {2, 0}, {2, 1}},
         false,
         "\"地，天，和\"请重新选择旁边格子上相同的字"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.board);
        Alert::info_str.clear();
        std::vector<Word*> tiles;
        for (const Cell& cell : c.cells) tiles.push_back(&Tile(cell.column, cell.row));
        int accepted = 0;
        const auto token = round->onJudgeRight.Add([&](const std::vector<int>&) { ++accepted; });
        EnterAndJudge(tiles);
        round->onJudgeRight.Remove(token);

        EXPECT_EQ(accepted, c.accepted ? 1 : 0);
        EXPECT_EQ(*round->answer(), c.accepted ? "水天山火" : c.board.answer);
        EXPECT_EQ(Alert::info_str, c.alert);
        for (const Word* tile : tiles) {
            EXPECT_EQ(tile->dead(), c.accepted);
            // A misplaced word stays marked until the alert is closed.
            EXPECT_EQ(tile->selected(), !c.accepted);
        }
    }
}

TEST_F(JudgeTest, ClosingTheReSelectAlertClearsTheInput) {
    EnterAndJudge({&Tile(0, 0), &Tile(1, 0), &Tile(1, 2), &Tile(2, 1)});
    Frame();
    ASSERT_FALSE(round->inputButtonList.empty());
    Alert* alert = rootPage->GetNode().FindChild("Alert")->GetComponent<Alert>();
    ASSERT_TRUE(alert->GetNode().ActiveInHierarchy());
    alert->OnOk();
    EXPECT_TRUE(round->inputButtonList.empty());
    EXPECT_FALSE(Tile(0, 0).selected());
}

TEST_F(JudgeTest, ATextThatIsNoAnswerIsDroppedSilently) {
    int changes = 0;
    round->onSelectChange.Add([&] { ++changes; });
    EnterAndJudge({&Tile(1, 1), &Tile(0, 0)});
    EXPECT_TRUE(round->inputButtonList.empty());
    EXPECT_FALSE(Tile(1, 1).selected());
    EXPECT_EQ(changes, 3);  // two entries and the reset
    EXPECT_TRUE(Alert::info_str.empty());
    EXPECT_EQ(*round->answer(), "天地天和 水天山火");
}

TEST_F(JudgeTest, AFoundWordIsTakenOnceHoweverOftenItsTilesAreJudged) {
    const struct {
        const char* what;
        Board board;
        std::vector<Cell> cells;
        const char* left;
    } cases[] = {
        {"a word the answer holds once", TwinCharacterBoard(), {{2, 2}, {1, 2}, {0, 2}, {0, 1}}, "天地天和"},
        // The copy entered is the first on the path; the second lies along the row below it.
        {"a word the answer holds twice",
         {{"春风甲", "春风乙", "丙丁戊"}, "春风 春风", {"0_0", "1_0", "0_1", "1_1"}},
         {{0, 0}, {1, 0}},
         "春风"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.board);
        std::vector<Word*> tiles;
        for (const Cell& cell : c.cells) tiles.push_back(&Tile(cell.column, cell.row));
        int accepted = 0;
        const auto token = round->onJudgeRight.Add([&](const std::vector<int>&) { ++accepted; });
        EnterAndJudge(tiles);
        for (int run = 0; run < 7; ++run) round->Judge();  // as the release goes on over the other tiles
        // The flown-off tiles entered again: they spell the second copy along the start of the path.
        EnterAndJudge(tiles);
        round->onJudgeRight.Remove(token);
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(*round->answer(), c.left);
        EXPECT_TRUE(round->inputButtonList.empty());
    }
}

TEST_F(JudgeTest, TheLastWordEndsTheRoundWhenItsFlightIsDone) {
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    EnterAndJudge({&Tile(0, 0), &Tile(1, 0), &Tile(2, 0), &Tile(2, 1)});
    round->Judge();  // as the release goes on over the other tiles
    EnterAndJudge({&Tile(2, 2), &Tile(1, 2), &Tile(0, 2), &Tile(0, 1)});
    EXPECT_EQ(*round->answer(), "");
    Run(1.15);
    EXPECT_TRUE(round->question().has_value());
    Run(0.1);
    EXPECT_FALSE(round->question().has_value());
    EXPECT_FALSE(round->answer().has_value());
    EXPECT_EQ(round->score, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CompletePage"));  // no completion page in this test
}

}  // namespace
}  // namespace roundtest
