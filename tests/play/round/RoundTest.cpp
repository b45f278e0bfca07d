// A round from its start to its end: layout, refusals, events, the flight of a found word, the hand-over.
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "engine/scene/TemplateLibrary.h"
#include "tests/play/round/RoundFixture.h"

namespace roundtest {
namespace {

using engine::LogLevel;

// A 4x3 board holding one word of ten characters, snaking along the rows.
Board TenCharacterBoard() {
    // The path runs right along row 0, back along row 1, then right again, so 五 to 八 stand
    // reversed in their row. 甲 and 乙 fill up the twelve cells and lie on no path.
    return {{"一二三四", "八七六五", "九十甲乙"},
            "一二三四五六七八九十",
            {"0_0", "1_0", "2_0", "3_0", "3_1", "2_1", "1_1", "0_1", "0_2", "1_2"}};
}

std::vector<Word*> AlongPath(const OrderWords& round) {
    std::vector<Word*> tiles;
    for (const std::string& key : round.path()) {
        // Keys are column_row with one digit each, which covers up to ten columns and rows: 3_1
        // gives column 3, row 1 and, on four columns, index 1 × 4 + 3 = 7.
        const int column = key[0] - '0';
        const int row = key[2] - '0';
        tiles.push_back(round.allButtonList[static_cast<std::size_t>(row * round.grid()->x + column)].Get());
    }
    return tiles;
}

// Notes each completion-page address the round asks for.
struct CompletionRecorder : engine::Component {
    // Static, so the entries outlast the components that write them. They outlast a test too,
    // which is why RoundTest clears them.
    static inline std::vector<std::string> opened;
    CompletionRecorder() { HandleMessage<&CompletionRecorder::ChangeStar>("ChangeStar"); }
    CompletionRecorder(const CompletionRecorder&) = default;
    void OnEnable() override { opened.push_back("CompletePage"); }
    // Adds to the newest entry, so OnEnable must have run before: stars of 1 turn CompletePage
    // into CompletePage/ChangeStar/1.
    void ChangeStar(const std::string& stars) { opened.back() += "/ChangeStar/" + stars; }
};

struct RoundTest : RoundFixture {
    RoundTest() {
        CompletionRecorder::opened.clear();
        engine::TemplateLibrary::Register("CompletePage", [](engine::Node& node) {
            node.AddComponent<CompletionRecorder>();
            node.AddComponent<MyPage>();
        });
    }
};

TEST_F(RoundTest, TheBoardIsLaidOutFromItsPitchAfterAFifthOfASecond) {
    const Board ten = TenCharacterBoard();
    round->StartGame(ten.Question(), ten.answer, ten.path, ten.Size());
    // 0.15 s is short of the 0.2 s delay; the next 0.1 s carries the clock past it.
    Run(0.15);
    EXPECT_TRUE(round->allButtonList.empty());
    Run(0.1);
    ASSERT_EQ(round->allButtonList.size(), 12u);
    // 4x3 on a board 700 wide: pitch (700 - 20) div 4 = 170, height 170 × 3 + 20.
    EXPECT_EQ(board->height, 530);
    const Word& first = Tile(0, 0);
    EXPECT_EQ(first.bg->width, 166);
    EXPECT_EQ(first.label->fontSize, 69);
    // Columns are centred on x = 0, so the first of four lies 1.5 pitches of 170 to the left. The
    // first row's centre is half the margin of 20 plus half a pitch down, 95, and the third lies
    // two pitches lower, at 435.
    EXPECT_FLOAT_EQ(first.GetNode().LocalPosition().x, -255);
    EXPECT_FLOAT_EQ(first.GetNode().LocalPosition().y, -95);
    EXPECT_FLOAT_EQ(Tile(3, 2).GetNode().LocalPosition().x, 255);
    EXPECT_FLOAT_EQ(Tile(3, 2).GetNode().LocalPosition().y, -435);
    EXPECT_EQ(Tile(2, 1).text(), "六");
    EXPECT_EQ(Tile(2, 1).id, 6);
    // Halfway between the board's bottom (430 - 530) and the share button's top (-500 + 52).
    EXPECT_FLOAT_EQ(round->animate_words_y, -274 - 430);
    Run(0.8);  // the last pops in by 0.2 + 0.5 + 0.3 s
    for (const engine::Ref<Word>& tile : round->allButtonList)
        EXPECT_FLOAT_EQ(tile->GetNode().LocalScale().x, 1);
}

TEST_F(RoundTest, TileSidesGiveTheirLabelSizes) {
    Play(TenCharacterBoard());
    Word& tile = Tile(0, 0);
    // The label does not shrink in proportion: from 286 to 68 the side falls to about a quarter,
    // the label only to 44 from 100.
    for (const auto& [side, labelSide] : {std::pair{286, 100}, {166, 69}, {68, 44}}) {
        tile.size(side);
        EXPECT_EQ(tile.label->fontSize, labelSide) << side;
        EXPECT_EQ(tile.bg_tip->width, side);
    }
}

TEST_F(RoundTest, StartLogsPostsTheTutorialCheckAndRaisesGameStartAtTheEndOfTheFrame) {
    struct Listener {
        int checks = 0;
        void OnCheck(Notification&) { ++checks; }
    } listener;
    // The listener is a local passed by address, so it has to be removed before it goes out of
    // scope.
    Singleton<NotificationCenter>::Instance().AddListener(NotificationID::TUTORIAL_CHECK, &listener,
                                                          &Listener::OnCheck);
    int starts = 0;
    round->onGameStart.Add([&] { ++starts; });
    const Board twin = TwinCharacterBoard();
    round->StartGame(twin.Question(), twin.answer, twin.path, twin.Size());
    EXPECT_EQ(listener.checks, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "question (天地天火人和山天水)"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "answer (天地天和 水天山火)"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "path = 0_0 1_0 2_0 2_1 2_2 1_2 0_2 0_1 "));
    scene.EndFrame();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(round->allButtonList.empty());
    Run(1);
    EXPECT_EQ(starts, 1);
    Singleton<NotificationCenter>::Instance().RemoveListener(NotificationID::TUTORIAL_CHECK, &listener,
                                                             &Listener::OnCheck);
}

TEST_F(RoundTest, ARoundThatCannotBePlayedIsRefusedAndTheOldOneGoesOn) {
    Play(TwinCharacterBoard());
    const Board twin = TwinCharacterBoard();
    struct Refusal {
        const char* what;
        std::string question, answer;
        std::optional<std::vector<std::string>> path;
        std::optional<Grid> grid;
        const char* logged;
    };
    // Each case is built to reach its own check. Swapping 山 and 火 first clashes at 0_2, which
    // holds 山. The 天地 case cuts the answer to two characters so that its two keys match in number
    // and 5_0 is what fails. 4x3 asks for twelve cells where the question has nine.
    const Refusal refusals[] = {
        {"no path", twin.Question(), twin.answer, std::nullopt, twin.Size(), "without a path"},
        {"empty board", "", twin.answer, twin.path, std::nullopt, "board is empty"},
        {"answer not on its cells", twin.Question(), "天地天和 水天火山", twin.path, twin.Size(),
         "cell 0_2 holds"},
        {"path shorter than the answer", twin.Question(), twin.answer,
         std::vector<std::string>(twin.path.begin(), twin.path.end() - 1), twin.Size(), "the path 7 cells"},
        {"key outside the board", twin.Question(), "天地", std::vector<std::string>{"0_0", "5_0"},
         twin.Size(), "\"5_0\" is not a cell"},
        {"board of another size", twin.Question(), twin.answer, twin.path, Grid{4, 3}, "not 4x3"},
        {"doubled space", twin.Question(), "天地天和  水天山火", twin.path, twin.Size(), "empty word"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        engine::LogCapture capture;
        round->StartGame(r.question, r.answer, r.path, r.grid);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, r.logged));
        // Passes the 0.2 s layout delay, so a start that had gone through would have laid its
        // board by now.
        Run(0.3);
        EXPECT_EQ(round->allButtonList.size(), 9u);
        EXPECT_EQ(*round->answer(), twin.answer);
    }
}

TEST_F(RoundTest, AFoundWordLinesUpInItsRowSetsOffFireworksAndFlipsAway) {
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    Play(TenCharacterBoard());
    const std::vector<Word*> word = AlongPath(*round);
    EnterAndJudge(word);
    Run(0.25);
    // Ten tiles: size 70 × 8 ÷ 10 = 56 with a pitch of 58.8, centred.
    for (std::size_t k = 0; k < word.size(); ++k) {
        // The first tile sits at -56 × 9 × 1.05 ÷ 2 = -264.6 and the tenth 9 × 58.8 further right,
        // at 264.6.
        const engine::Vec3 at = word[k]->GetNode().LocalPosition();
        EXPECT_NEAR(at.x, 56 * (1 - 10) * 1.05f * 0.5f + 58.8f * static_cast<float>(k), 1e-3) << k;
        EXPECT_FLOAT_EQ(at.y, round->animate_words_y);
        // The node is scaled while the background keeps its width of 166, so the label size
        // follows from 166, not 56: 99.6, cut to 99.
        EXPECT_NEAR(word[k]->GetNode().LocalScale().x, 56.0f / 166, 1e-4);
        EXPECT_EQ(word[k]->label->fontSize, 99);  // 60 % of the background's 166
    }
    EXPECT_TRUE(round->effect_instances.empty());
    Run(0.25);
    EXPECT_EQ(round->effect_instances.size(), 10u);
    Run(0.65);  // 1.15 s: the round is not yet over
    EXPECT_TRUE(round->answer().has_value());
    Run(0.1);  // 1.25 s
    // The board's only word is done, so the answer is emptied and the completion page opens; the
    // tiles still have their full flight size.
    EXPECT_FALSE(round->answer().has_value());
    EXPECT_EQ(CompletionRecorder::opened, (std::vector<std::string>{"CompletePage"}));
    EXPECT_FLOAT_EQ(word[0]->GetNode().LocalScale().x, 56.0f / 166);
    Run(0.5);  // 1.75 s: flipped and gone
    for (const Word* tile : word) EXPECT_EQ(tile->GetNode().LocalScale().x, 0);
}

TEST_F(RoundTest, TheCompletionPageLearnsTheStarsOnlyOnAFirstFinishInTheMainMode) {
    PlayerData& player = Singleton<PlayerData>::Instance();
    // One finished group of stage 1 is worth a star.
    for (int level = 0; level < GameData::Instance().GetCatagoryLevelCount(1, 0); ++level)
        player.SetFinish(1, 0, level);
    ASSERT_EQ(player.StarNum(), 1);
    // This level lies outside the group finished above, so its first finish is new and the star
    // count beforehand is known to be 1.
    DataCenter::gameInfo.SetInfo(2, 0, 3, "乐器");
    const auto finish = [&] {
        Play(TenCharacterBoard());
        EnterAndJudge(AlongPath(*round));
        // The page opens between 1.15 and 1.25 s after judging. It is then taken down, so that the
        // next finish enables it afresh and adds an entry.
        Run(1.3);
        MyPage::RootCmd(CmdType::ShowDown, "");
    };
    // The first finish sends the stars; the second finds the level already finished, and the third
    // is played in challenge mode.
    finish();
    finish();
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    finish();
    EXPECT_EQ(CompletionRecorder::opened,
              (std::vector<std::string>{"CompletePage/ChangeStar/1", "CompletePage", "CompletePage"}));
    EXPECT_TRUE(player.IsLevelFinish(2, 0, 3));
}

TEST_F(RoundTest, LeavingStopsTheFlightAndRemovesTheFireworks) {
    Play(TenCharacterBoard());
    EnterAndJudge(AlongPath(*round));
    // Half a second in, the fireworks are up but the word-done step, which comes after 1.15 s, is
    // still ahead.
    Run(0.5);
    ASSERT_EQ(round->effect_instances.size(), 10u);
    round->EndGame();
    Run(2);
    EXPECT_TRUE(round->effect_instances.empty());
    EXPECT_TRUE(round->answer().has_value());  // the word-done step never came
    EXPECT_TRUE(CompletionRecorder::opened.empty());
}

}  // namespace
}  // namespace roundtest
