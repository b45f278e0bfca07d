// The game page: its title and entered letters, the automatic hint, the hint and advert buttons, leaving.
#include <gtest/gtest.h>

#include "ads/AdBridge.h"
#include "ads/AdBridgeBase.h"
#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "core/board/FillGrid.h"
#include "engine/io/Utf8.h"
#include "engine/scene/TemplateLibrary.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "overlays/canvas/TutorialCanvasTemplate.h"
#include "overlays/dialogs/DialogTemplates.h"
#include "overlays/dialogs/UseGoldWin.h"
#include "play/game/AutoHint.h"
#include "play/game/GamePage.h"
#include "play/game/GamePageTemplate.h"
#include "play/game/LevelListView.h"
#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "tests/support/GameTest.h"

namespace {

// In seconds, and a literal copy: the tests run to just short of it or just past it, so a changed
// configuration value has to be repeated here.
constexpr double kDelay = 30;  // "AUTO_HINT_DELAY_TIME" of the shipped configuration

// Each test opens a round through PlayLevel or Start, then drives it by calling tile, round and
// button handlers directly while Run advances the time. Both pointers are null until Start has run
// and are fetched again by each Start; FirstWord, Find and HintShowing dereference round, so they
// must come after it.
struct GamePageTest : gametest::GameTest {
    GamePage* game = nullptr;
    OrderWords* round = nullptr;

    GamePageTest() {
        GamePageTemplate::Register();
        DialogTemplates::Register();
        TutorialCanvasTemplate::Build(*uiRoot);
        FillGrid::LoadMaps();
        Frame();
    }
    // AddBridge is handed a component of this test's scene, while the registration is reached
    // through static calls; the reset keeps one test's network from reaching the next.
    ~GamePageTest() override { AdBridge::ResetForTests(); }

    // Opens the main-mode level (stage, group, index from 0) on the game page, as a level cell does.
    void PlayLevel(int stage, int group, int index) {
        const Data::Stage* info = GameData::Instance().GetStage(stage);
        DataCenter::current_game_type = GAME_TYPE::MAIN;
        // The group goes through at(), so a group the stage lacks throws here instead of opening a
        // wrong level.
        DataCenter::gameInfo.SetInfo(stage, group, index, info->category.at(static_cast<std::size_t>(group)));
        const LevelData* level = GameData::Instance().GetLevelData(stage, group, index);
        // ASSERT_NE works only in a void function and leaves just this one, so after a failure
        // Start has not run and game and round keep their former values.
        ASSERT_NE(level, nullptr);
        Start(level->question, level->answer, level->path, level->grid);
    }
    void Start(const std::string& question, const std::string& answer, const std::vector<std::string>& path,
               Grid grid) {
        // The switch comes first: the page component is then read from the current page, and the
        // round from its instance.
        rootPage->SwitchTo("GamePage");
        game = rootPage->currentPage->GetNode().GetComponent<GamePage>();
        round = OrderWords::instance.Get();
        round->StartGame(question, answer, path, grid);
        // This second counts towards the automatic hint's delay, so the timing tests below add
        // 1.05 to their own runs.
        Run(1.05);
    }
    // The tiles of the first answer word, along its hidden path.
    std::vector<Word*> FirstWord() const {
        // Counted in characters, because the path has one key per character: for "春风 花开" the first
        // word is 6 bytes but 2 characters, so 2 keys are read. With a single word, find gives
        // npos and substr takes the whole answer.
        const std::size_t length =
            engine::utf8::Length(round->answer()->substr(0, round->answer()->find(' ')));
        std::vector<Word*> tiles;
        for (std::size_t i = 0; i < length; ++i) {
            const std::string& key = round->path()[i];
            const int column = std::stoi(key.substr(0, key.find('_')));
            const int row = std::stoi(key.substr(key.find('_') + 1));
            // Tiles are stored row by row and a key reads column_row: on a grid 4 wide, "3_1" is
            // tile 1 * 4 + 3 = 7.
            tiles.push_back(
                round->allButtonList[static_cast<std::size_t>(row * round->grid()->x + column)].Get());
        }
        return tiles;
    }
    void Find(const std::vector<Word*>& tiles) {
        for (Word* tile : tiles) {
            tile->selected(true);
            round->InputWord(*tile);
        }
        // Judged twice on purpose: the second call must not count the word again, which the
        // challenge test's favour of exactly 1 depends on.
        round->Judge();
        round->Judge();
    }
    bool HintShowing() const {
        // The emptiness check guards the index. Only the first tile's alpha is read, so a hint
        // that is set but drawn by the hand, or hidden by a touch, counts as not showing.
        return !round->cur_tip_words.empty() && round->cur_tip_words[0]->bg_tip->color.a > 0.5f;
    }
};

TEST(AutoHintTest, EarlyStagesHintUnfinishedLevels) {
    const struct {
        int stage, group, index;
        bool finished;
        AutoHintKind kind;
    } cases[] = {
        {1, 0, 0, false, AutoHintKind::None},      {1, 0, 1, false, AutoHintKind::Hand},
        {1, 2, 0, false, AutoHintKind::Hand},      {1, 0, 1, true, AutoHintKind::None},
        {2, 0, 0, false, AutoHintKind::Highlight}, {4, 3, 9, false, AutoHintKind::Highlight},
        {3, 1, 2, true, AutoHintKind::None},       {5, 0, 1, false, AutoHintKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoHint::KindFor(c.stage, c.group, c.index, c.finished), c.kind)
            << c.stage << "/" << c.group << "/" << c.index << (c.finished ? " finished" : "");
}

TEST_F(GamePageTest, TheTitleNamesTheLevelAndGivesWayToTheEnteredLetters) {
    PlayLevel(5, 0, 4);
    const std::string group = GameData::Instance().GetStage(5)->category[0];
    // The index counts from 0 and the title from 1, so index 4 reads as 5.
    EXPECT_EQ(game->level_txt->text(), group + " - 5");

    Word* first = FirstWord()[0];
    first->selected(true);
    round->InputWord(*first);
    EXPECT_TRUE(game->selected_txt->GetNode().ActiveSelf());
    EXPECT_FALSE(game->level_txt->GetNode().ActiveSelf());
    EXPECT_EQ(game->selected_txt->text(), first->text());
    round->ResetInput();
    EXPECT_FALSE(game->selected_txt->GetNode().ActiveSelf());
    EXPECT_TRUE(game->level_txt->GetNode().ActiveSelf());
}

TEST_F(GamePageTest, AChallengeBoardIsTitledWithItsCategory) {
    ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    challenge.LoadData();
    challenge.SetGameCategory("水果");
    challenge.SetGameLevel(CHALLENGE_LEVEL::FOUR_THREE);
    const auto board = challenge.GetGameData();
    ASSERT_TRUE(board);
    // Start leaves the game type alone, unlike PlayLevel, so it is set here before the round
    // begins.
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    Start(board->question, board->answer, board->path, board->grid);
    EXPECT_EQ(game->level_txt->text(), "水果");
    Run(kDelay + 1);
    EXPECT_TRUE(round->cur_tip_str.empty());  // no automatic hint in the challenge mode
    // Every word found counts for the category's favour.
    Find(FirstWord());
    EXPECT_EQ(challenge.favorites().at("水果"), 1);
}

TEST_F(GamePageTest, StageOneDrawsTheHintWithTheHandAfterTheDelay) {
    PlayLevel(1, 0, 1);  // the round started a second ago
    // 1.05 + 28 = 29.05 s, still under the delay; the next 1.1 s bring it to 30.15 s.
    Run(kDelay - 2);
    EXPECT_FALSE(TutorialCanvas::instance->GetNode().ActiveSelf());
    Run(1.1);
    EXPECT_TRUE(TutorialCanvas::instance->GetNode().ActiveSelf());
    EXPECT_FALSE(round->cur_tip_str.empty());
    EXPECT_FALSE(HintShowing());  // drawn, not highlighted
    // The hand starts on the hint's first tile.
    const engine::Vec3 hand = TutorialCanvas::instance->widget_hand->GetNode().WorldPosition();
    const engine::Vec3 first = round->cur_tip_words[0]->bg->GetNode().WorldPosition();
    EXPECT_NEAR(hand.x, first.x, 1);
    EXPECT_NEAR(hand.y, first.y, 1);
}

TEST_F(GamePageTest, HandKeysRestOnTheFirstAndLastTiles) {
    PlayLevel(1, 0, 1);
    const std::vector<engine::Ref<Word>> tiles{round->allButtonList[0], round->allButtonList[1],
                                               round->allButtonList[2]};
    std::vector<float> times;
    for (const PosKey& key : GamePage::HandKeys(tiles)) times.push_back(key.time);
    // Two keys more than tiles: 3 tiles give 5 keys, and the single tile below gives 3.
    EXPECT_EQ(times, (std::vector<float>{0.5f, 0.4f, 0.4f, 0.4f, 0.8f}));
    EXPECT_EQ(GamePage::HandKeys({tiles[0]}).size(), 3u);
}

TEST_F(GamePageTest, TheFirstLevelAndFinishedLevelsGetNoAutomaticHint) {
    PlayLevel(1, 0, 0);
    Run(kDelay + 1);
    EXPECT_TRUE(round->cur_tip_str.empty());
    // Set before the level is opened. An unfinished level in these early stages would get a
    // highlight, so the finished mark is what this half tests.
    Singleton<PlayerData>::Instance().SetFinish(3, 1, 2);
    PlayLevel(3, 1, 2);
    Run(kDelay + 1);
    EXPECT_TRUE(round->cur_tip_str.empty());
}

TEST_F(GamePageTest, AFoundWordRestartsTheDelayOfTheHighlight) {
    PlayLevel(2, 0, 0);
    // The word falls at 21.05 s. After 29 s more the round is 50.05 s old, far beyond the delay,
    // so silence there proves the restart; the last 1.5 s reach 30.5 s after the word and leave
    // time for the highlight to fade in.
    Run(20);
    Find(FirstWord());
    Run(kDelay - 1);  // 29 s after the word: still nothing
    EXPECT_TRUE(round->cur_tip_str.empty());
    Run(1.5);
    EXPECT_FALSE(round->cur_tip_str.empty());
    EXPECT_TRUE(HintShowing());
}

TEST_F(GamePageTest, TheHintButtonAsksForGoldOnceAndReplaysAnActiveHintForFree) {
    PlayLevel(5, 0, 1);
    PlayerData& player = Singleton<PlayerData>::Instance();
    player.Crystal(25);
    game->OnBtnClick(game->hint_btn->GetNode());
    MyPage* dialog = rootPage->currentPopup.Get();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetNode().GetComponent<UseGoldWin>(), nullptr);
    EXPECT_TRUE(round->cur_tip_str.empty());
    // Nothing is charged or hinted until the dialog is confirmed; then the hint costs 10, so 25
    // becomes 15.
    dialog->GetNode().GetComponent<UseGoldWin>()->OnOk();
    EXPECT_EQ(player.Crystal(), 15);
    EXPECT_FALSE(round->cur_tip_str.empty());
    Run(0.5);
    EXPECT_TRUE(HintShowing());

    round->cur_tip_words[0]->OnPress(true);  // touching it hides the display
    EXPECT_FALSE(HintShowing());
    // The hint word is still active after the touch, so this click shows it again with no dialog
    // and no second charge.
    game->OnBtnClick(game->hint_btn->GetNode());
    Run(0.5);
    EXPECT_TRUE(HintShowing());
    EXPECT_EQ(player.Crystal(), 15);
    // Passes both when there is no popup and when the closed dialog is still referenced but
    // inactive.
    EXPECT_FALSE(rootPage->currentPopup && rootPage->currentPopup->GetNode().ActiveSelf());
}

// A network that always has a rewarded video and finishes it when told to.
struct ReadyBridge : AdBridgeBase {
    // Empty until a video is displayed, which is how the test sees that the click reached this
    // network; calling it ends the advert.
    Completion pending;
    std::string bridgeName() const override { return "Ready"; }
    bool IsRewardedVideoSupported() const override { return true; }
    bool IsRewardedVideoReady() const override { return true; }
    void DisplayRewardedVideo(Completion onComplete) override { pending = std::move(onComplete); }
};

TEST_F(GamePageTest, AWatchedAdvertPaysTenCrystalsAndAnUnfinishedOneNothing) {
    PlayLevel(5, 0, 1);
    PlayerData& player = Singleton<PlayerData>::Instance();
    player.Crystal(30);
    game->OnBtnClick(game->ads_btn->GetNode());  // no advert anywhere: nothing
    EXPECT_EQ(player.Crystal(), 30);

    auto& bridge = scene.CreateNode("Network")->AddComponent<ReadyBridge>();
    AdBridge::AddBridge(bridge);
    // Called by hand because the network was added after the page had opened.
    game->RefreshAds();
    EXPECT_TRUE(game->ads_btn->GetComponent<engine::Sprite>()->Enabled());
    game->OnBtnClick(game->ads_btn->GetNode());
    ASSERT_TRUE(bridge.pending);
    Run(1);
    EXPECT_EQ(player.Crystal(), 30);  // not watched to the end yet
    bridge.pending();
    Run(0.2);
    EXPECT_EQ(player.Crystal(), 40);
}

// A level list that notes what it was asked to show.
struct Levels : LevelListView {
    // Static because the template creates the component and the test keeps no pointer to it. It
    // outlives a test, hence the clear before use.
    static inline std::vector<std::pair<int, int>> shown;
    void Refresh(int stageID, int subID) override { shown.emplace_back(stageID, subID); }
};

TEST_F(GamePageTest, LeavingEndsTheRoundAndRefreshesTheLevelList) {
    engine::TemplateLibrary::Register("LevelView", [](engine::Node& page) {
        page.AddComponent<MyPage>();
        page.AddComponent<Levels>();
    });
    Levels::shown.clear();
    // Visited before the game page so that there is a level list to go back to.
    rootPage->SwitchTo("LevelView");
    PlayLevel(2, 1, 3);
    struct Quit {
        int count = 0;
        void On(Notification&) { ++count; }
    } quit;
    Singleton<NotificationCenter>::Instance().AddListener(NotificationID::GAME_QUIT, &quit, &Quit::On);
    Find(FirstWord());
    game->OnBtnClick(game->back_btn->GetNode());
    Run(2);
    EXPECT_EQ(quit.count, 1);
    EXPECT_TRUE(round->effect_instances.empty());
    // Stage and group only, without the level index 3. Comparing the whole vector also demands
    // exactly one refresh, counting the first visit.
    EXPECT_EQ(Levels::shown, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_FALSE(game->GetNode().ActiveSelf());
    // The listener is a local object, so it has to be removed before the test returns and destroys
    // it.
    Singleton<NotificationCenter>::Instance().RemoveListener(NotificationID::GAME_QUIT, &quit, &Quit::On);
}

}  // namespace
