// The first-play tutorial over real rounds on the game page: when it starts, the hand on the first level,
// the tapping warning, how it ends and what it records, and the canvas it shares with the automatic hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "core/board/FillGrid.h"
#include "engine/io/Prefs.h"
#include "engine/io/Utf8.h"
#include "engine/scene/TemplateLibrary.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "overlays/canvas/TutorialCanvasTemplate.h"
#include "play/game/GamePage.h"
#include "play/game/GamePageTemplate.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "tests/support/GameTest.h"
#include "tutorial/how2play/TutorialHow2Play.h"
#include "tutorial/how2play/TutorialMgr.h"

namespace {

using Step = TutorialHow2Play::Step;
using Kind = engine::PointerEvent::Kind;

constexpr double kAutoHintDelay = 30;  // "AUTO_HINT_DELAY_TIME" of the shipped configuration
constexpr std::string_view kRecordKey = "Offline_101";
constexpr std::string_view kTapMessage = "请按正确顺序在文字上滑动！";

class TutorialTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GamePageTemplate::Register();
        // Where levels are chosen from: the game page switches back to it.
        engine::TemplateLibrary::Register("OtherPage",
                                          [](engine::Node& page) { page.AddComponent<MyPage>(); });
        TutorialCanvasTemplate::Build(*uiRoot);
        manager = &TutorialMgr::Mount(*uiRoot);
        FillGrid::LoadMaps();
        rootPage->SwitchTo("OtherPage");
        Frame();
    }

    // Opens a main-mode level (stage, group, index from 0) on the game page as a level cell does, and
    // runs the frame in which the manager looks at the round's start check.
    void PlayLevel(int stage, int group, int index) {
        const Data::Stage* info = GameData::Instance().GetStage(stage);
        ASSERT_NE(info, nullptr);
        DataCenter::current_game_type = GAME_TYPE::MAIN;
        DataCenter::gameInfo.SetInfo(stage, group, index, info->category.at(static_cast<std::size_t>(group)));
        const LevelData* level = GameData::Instance().GetLevelData(stage, group, index);
        ASSERT_NE(level, nullptr);
        Start(level->question, level->answer, level->path, level->grid);
    }
    void Start(const std::string& question, const std::string& answer, const std::vector<std::string>& path,
               Grid grid) {
        rootPage->SwitchTo("GamePage");
        game = rootPage->currentPage->GetNode().GetComponent<GamePage>();
        round = OrderWords::instance.Get();
        round->StartGame(question, answer, path, grid);
        givenWords.clear();
        for (std::size_t start = 0; start <= answer.size();) {
            const std::size_t space = std::min(answer.find(' ', start), answer.size());
            givenWords.push_back(answer.substr(start, space - start));
            start = space + 1;
        }
        Frame();
    }
    void Post(NotificationID id) { Singleton<NotificationCenter>::Instance().Notify(id); }

    TutorialHow2Play& How2Play() const {
        return static_cast<TutorialHow2Play&>(*manager->tutorial_list.at(0));
    }
    TutorialCanvas& Canvas() const { return *TutorialCanvas::instance; }
    bool CanvasShown() const { return Canvas().GetNode().ActiveInHierarchy(); }
    bool HandShown() const { return Canvas().widget_hand->GetNode().ActiveInHierarchy(); }
    bool TopBarShown() const { return Canvas().tween_top_bar->GetNode().ActiveInHierarchy(); }
    engine::Vec3 HandAt() const { return Canvas().widget_hand->GetNode().WorldPosition(); }

    static std::vector<Word*> Tiles(const std::vector<engine::Ref<Word>>& tiles) {
        std::vector<Word*> raw;
        for (const engine::Ref<Word>& tile : tiles) raw.push_back(tile.Get());
        return raw;
    }

    // The tiles of the first answer word still to find, along its hidden path.
    std::vector<Word*> FirstWord() const {
        const std::string word = round->answer()->substr(0, round->answer()->find(' '));
        // The path runs through the round's words in the order they were given.
        std::size_t at = 0;
        for (const std::string& given : givenWords) {
            if (given == word) break;
            at += engine::utf8::Length(given);
        }
        std::vector<Word*> tiles;
        for (std::size_t i = at; i < at + engine::utf8::Length(word); ++i) {
            const std::string& key = round->path()[i];
            const int column = std::stoi(key.substr(0, key.find('_')));
            const int row = std::stoi(key.substr(key.find('_') + 1));
            tiles.push_back(
                round->allButtonList[static_cast<std::size_t>(row * round->grid()->x + column)].Get());
        }
        return tiles;
    }
    // Enters the tiles as a drag would and judges the release.
    void Find(const std::vector<Word*>& tiles) {
        for (Word* tile : tiles) {
            tile->selected(true);
            round->InputWord(*tile);
        }
        round->Judge();
    }
    static engine::Vec3 At(const Word& tile) { return tile.GetNode().WorldPosition(); }
    // Drags the mouse over the tiles, in several moves from one to the next, and lets go.
    void Drag(const std::vector<Word*>& tiles) {
        constexpr int kMoves = 6;
        Frame({Mouse(Kind::Down, At(*tiles.front()))});
        for (std::size_t i = 1; i < tiles.size(); ++i)
            for (int m = 1; m <= kMoves; ++m)
                Frame({Mouse(Kind::Move, At(*tiles[i - 1]) + (At(*tiles[i]) - At(*tiles[i - 1])) *
                                                                 (static_cast<float>(m) / kMoves))});
        Frame({Mouse(Kind::Up, At(*tiles.back()))});
    }
    // Taps the tile, pressing and releasing it in two frames.
    void Tap(const Word& tile) {
        Frame({Mouse(Kind::Down, At(tile))});
        Frame({Mouse(Kind::Up, At(tile))});
    }

    TutorialMgr* manager = nullptr;
    GamePage* game = nullptr;
    OrderWords* round = nullptr;
    std::vector<std::string> givenWords;  // the round's answer words as it started
};

bool Near(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).Length() < 1;
}

}  // namespace

TEST_F(TutorialTest, OnlyRoundsOfTheFirstGroupOfStageOneStartTheTutorial) {
    EXPECT_EQ(manager->GetNode().Name(), "TutorialMgr");
    EXPECT_EQ(TutorialMgr::instance.Get(), manager);
    EXPECT_EQ(manager->TutorialID(), -1);

    const struct {
        int stage, group, index;
        bool starts;
        Step step;
    } cases[] = {
        {1, 0, 0, true, Step::WAIT_SECONDS},  // the very first level shows the hand
        {1, 0, 4, true, Step::WAIT_CLICK},    // the rest of the group watches for taps
        {1, 1, 0, false, Step::NOT_START},
        {2, 0, 0, false, Step::NOT_START},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.group << "/" << c.index);
        PlayLevel(c.stage, c.group, c.index);
        EXPECT_EQ(manager->InTutorial(), c.starts);
        EXPECT_EQ(CanvasShown(), c.starts);
        if (!c.starts) continue;
        EXPECT_EQ(manager->TutorialID(), 101);
        EXPECT_EQ(How2Play().crtStep, c.step);
        Post(NotificationID::GAME_QUIT);
        EXPECT_FALSE(manager->InTutorial());
    }

    // A challenge board never starts it, though the level address still names the first level.
    DataCenter::gameInfo.SetInfo(1, 0, 0, "");
    ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    challenge.LoadData();
    challenge.SetGameCategory("水果");
    challenge.SetGameLevel(CHALLENGE_LEVEL::FOUR_THREE);
    const auto board = challenge.GetGameData();
    ASSERT_TRUE(board);
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    Start(board->question, board->answer, board->path, board->grid);
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(manager->check_tutorial);
}

TEST_F(TutorialTest, AStartCheckWaitsForTheGamePageAndIsIgnoredWhileATutorialRuns) {
    DataCenter::gameInfo.SetInfo(1, 0, 0, "");
    Post(NotificationID::TUTORIAL_CHECK);
    Run(1);
    EXPECT_TRUE(manager->check_tutorial);
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(CanvasShown());

    rootPage->SwitchTo("GamePage");
    Frame();
    EXPECT_EQ(manager->TutorialID(), 101);
    EXPECT_FALSE(manager->check_tutorial);
    EXPECT_EQ(manager->check_condition, 0);
    EXPECT_TRUE(CanvasShown());

    Post(NotificationID::TUTORIAL_CHECK);
    EXPECT_FALSE(manager->check_tutorial);
    EXPECT_EQ(manager->check_condition, 0);
    EXPECT_EQ(How2Play().crtStep, Step::WAIT_SECONDS);
}

TEST_F(TutorialTest, TheConditionMaskNeedsTheNormalBit) {
    DataCenter::gameInfo.SetInfo(1, 0, 0, "");
    rootPage->SwitchTo("GamePage");
    NotificationCenter& centre = Singleton<NotificationCenter>::Instance();

    centre.Notify(NotificationID::TUTORIAL_CHECK, std::int32_t{2});
    Frame();
    EXPECT_FALSE(manager->InTutorial());

    centre.Notify(NotificationID::TUTORIAL_CHECK, TutorialMgr::CONDITION_ALL);
    Frame();
    EXPECT_TRUE(manager->InTutorial());
    Post(NotificationID::GAME_QUIT);

    // A condition that is no integer is reported and the check goes on as a normal one.
    centre.Notify(NotificationID::TUTORIAL_CHECK, 2.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TUTORIAL_CHECK"));
    Frame();
    EXPECT_TRUE(manager->InTutorial());
}

TEST_F(TutorialTest, OnlyAStoredOneMarksTheTutorialFinished) {
    const struct {
        const char* stored;
        std::function<void()> store;
        bool starts;
    } cases[] = {
        {"nothing", [] {}, true},
        {"the integer 1", [] { engine::Prefs().SetInt(kRecordKey, 1); }, false},
        {"the integer 2", [] { engine::Prefs().SetInt(kRecordKey, 2); }, true},
        {"the text \"1\"", [] { engine::Prefs().SetString(kRecordKey, "1"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs().DeleteAll();
        c.store();
        EXPECT_EQ(TutorialMgr::IsTutorialFinished(101), !c.starts);
        PlayLevel(1, 0, 1);
        EXPECT_EQ(manager->InTutorial(), c.starts);
        Post(NotificationID::GAME_QUIT);
    }
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "\"Offline_101\" holds something other than the integer 1"));
}

TEST_F(TutorialTest, OnTheFirstLevelTheHandTracesTheFirstWordUntilAWordIsFound) {
    PlayLevel(1, 0, 0);
    ASSERT_EQ(How2Play().crtStep, Step::WAIT_SECONDS);
    Run(1.45);
    EXPECT_FALSE(HandShown());
    Run(0.1);
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(How2Play().crtStep, Step::PLAY_DRAG_ANIM);

    // The hand shows the hint the round controller chose: the first answer word, starting on its first tile.
    const std::vector<Word*> word = FirstWord();
    EXPECT_EQ(Tiles(round->cur_tip_words), word);
    EXPECT_TRUE(Near(HandAt(), word[0]->bg->GetNode().WorldPosition()));
    Run(0.5);  // the hand is on its way to the second tile
    EXPECT_FALSE(Near(HandAt(), word[0]->bg->GetNode().WorldPosition()));

    // A pressed tile halves the hand's speed; letting go restores it.
    Frame({Mouse(Kind::Down, At(*word[0]))});
    EXPECT_EQ(Canvas().hand_speed_scale, 0.5f);
    Frame({Mouse(Kind::Up, At(*word[0]))});
    EXPECT_EQ(Canvas().hand_speed_scale, 1.0f);
    EXPECT_EQ(How2Play().crtStep, Step::PLAY_DRAG_ANIM);

    // A found word ends the tutorial for now: the group is not finished.
    Drag(word);
    EXPECT_EQ(How2Play().crtStep, Step::END);
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(engine::Prefs().HasKey(kRecordKey));
}

TEST_F(TutorialTest, AFinishedFirstLevelShowsNoHand) {
    Singleton<PlayerData>::Instance().SetFinish(1, 0, 0);
    PlayLevel(1, 0, 0);
    EXPECT_EQ(How2Play().crtStep, Step::WAIT_CLICK);
    Run(3);
    EXPECT_TRUE(CanvasShown());
    EXPECT_FALSE(HandShown());
}

TEST_F(TutorialTest, FiveTapsBringUpTheMessageOnlyWhenTheyComeQuickly) {
    const struct {
        const char* name;
        double secondsBetweenTaps;
        bool shown;
    } cases[] = {
        {"five taps in a second", 0.25, true},
        {"five taps over ten seconds", 2.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLevel(1, 0, 2);
        ASSERT_EQ(How2Play().crtStep, Step::WAIT_CLICK);
        Run(1);  // the tiles have popped in
        const Word& tile = *FirstWord()[0];
        for (int tap = 1; tap <= 5; ++tap) {
            if (tap > 1) Run(c.secondsBetweenTaps - 2.0 / 60);
            Tap(tile);
            if (tap < 5) {
                EXPECT_FALSE(TopBarShown()) << "after tap " << tap;
            }
        }
        EXPECT_EQ(TopBarShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Canvas().lbl_top_bar->text(), kTapMessage);
            EXPECT_EQ(How2Play().click_time, 0);  // counting starts over
        } else {
            EXPECT_LE(How2Play().click_time, 1);
        }
        Post(NotificationID::GAME_QUIT);
        EXPECT_FALSE(TopBarShown());
    }
}

TEST_F(TutorialTest, LeavingDuringTheDemonstrationHidesTheHandAndTheNextRoundPlaysItAgain) {
    PlayLevel(1, 0, 0);
    Run(2);
    ASSERT_TRUE(HandShown());
    game->OnBtnClick(game->back_btn->GetNode());
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(HandShown());
    Run(1);
    EXPECT_EQ(rootPage->currentPage->GetNode().Name(), "OtherPage");

    PlayLevel(1, 0, 0);
    EXPECT_EQ(How2Play().crtStep, Step::WAIT_SECONDS);
    Run(1.6);
    EXPECT_TRUE(HandShown());
}

// The level is recorded finished only after its last word has flown off, so the round that finishes the
// group ends the tutorial for now; the next round of the group, with the whole group done, finishes it.
TEST_F(TutorialTest, TheTutorialIsDoneForGoodOnceTheWholeGroupIsFinished) {
    PlayerData& player = Singleton<PlayerData>::Instance();
    DataCenter::gameInfo.SetInfo(1, 0, 0, "");
    const int last = DataCenter::gameInfo.maxIndex;
    for (int level = 0; level < last; ++level) player.SetFinish(1, 0, level);

    PlayLevel(1, 0, last);
    ASSERT_EQ(How2Play().crtStep, Step::WAIT_CLICK);
    Run(1);
    Find(FirstWord());
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(engine::Prefs().HasKey(kRecordKey));

    player.SetFinish(1, 0, last);
    PlayLevel(1, 0, 0);
    ASSERT_TRUE(manager->InTutorial());
    Run(1);
    Find(FirstWord());
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(CanvasShown());
    EXPECT_EQ(engine::Prefs().GetInt(kRecordKey), 1);

    PlayLevel(1, 0, 0);
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(manager->check_tutorial);
}

// On the group's later levels the tutorial only watches for taps, so the automatic hint draws its hand on
// the same canvas; the top bar joins it without stopping it, and the end of the tutorial clears both.
TEST_F(TutorialTest, TheAutomaticHintsHandAndTheTapMessageShareTheCanvas) {
    PlayLevel(1, 0, 1);
    ASSERT_EQ(How2Play().crtStep, Step::WAIT_CLICK);
    Run(kAutoHintDelay + 0.5);
    ASSERT_TRUE(HandShown());
    const std::vector<Word*> hinted = Tiles(round->cur_tip_words);
    EXPECT_EQ(hinted, FirstWord());

    for (int tap = 0; tap < 5; ++tap) Tap(*hinted.back());
    EXPECT_TRUE(TopBarShown());
    EXPECT_TRUE(HandShown());
    const engine::Vec3 before = HandAt();
    Run(0.3);
    EXPECT_FALSE(Near(HandAt(), before)) << "the hand keeps moving";

    Find(hinted);
    EXPECT_FALSE(manager->InTutorial());
    EXPECT_FALSE(CanvasShown());

    // The game page arms the hint again for the next word; the canvas is its own now.
    Run(kAutoHintDelay + 0.5);
    EXPECT_TRUE(CanvasShown());
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(TopBarShown());
    EXPECT_NE(Tiles(round->cur_tip_words), hinted);
    EXPECT_EQ(Tiles(round->cur_tip_words), FirstWord());
    // Taps are no longer watched.
    for (int tap = 0; tap < 5; ++tap) Tap(*round->cur_tip_words.back());
    EXPECT_FALSE(TopBarShown());
}
