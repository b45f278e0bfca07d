// The stage list and the level list: the state each stage card shows, where the list scrolls to, the road
// from a group row to a level's round and the way back. Progress is set through PlayerData on the
// in-memory store; every group of the shipped stages has 10 levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdBridge.h"
#include "base/NotificationCenter.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/ui/EventRouter.h"
#include "play/game/GamePageTemplate.h"
#include "play/round/OrderWords.h"
#include "screens/stages/LevelView.h"
#include "screens/stages/StageCell.h"
#include "screens/stages/StageTemplates.h"
#include "screens/stages/StageView.h"
#include "tests/support/GameTest.h"

namespace {

using engine::LogLevel;
using engine::Node;
using engine::PointerEvent;
using engine::Vec3;

constexpr double kSwitchSeconds = 2;  // an animated switch has played out and in well within this
constexpr int kLevelsPerGroup = 10;
constexpr float kListTop = 430;  // the top edge of the lists' clip region, in world units

struct StagesTest : gametest::GameTest {
    std::vector<int> homeShown;  // one entry per FRAME_HOME posted: the number of its infos

    void SetUp() override {
        StageTemplates::Register();
        GamePageTemplate::Register();
        // A stand-in for the home page, so that the stage list has a page to go back to.
        rootPage->GetNode().CreateChild("HomePage")->AddComponent<MyPage>();
        rootPage->SwitchTo("HomePage");
        Frame();
    }
    void TearDown() override { AdBridge::ResetForTests(); }

    static void FinishGroup(int stage, int group) {
        for (int level = 0; level < kLevelsPerGroup; ++level)
            PlayerData::Instance().SetFinish(stage, group, level);
    }

    StageView& OpenStageList() {
        rootPage->SwitchToAnimate("StageView/Refresh");
        Run(kSwitchSeconds);
        return *Current().GetComponent<StageView>();
    }
    Node& Current() const { return rootPage->currentPage->GetNode(); }
    static StageCell& Card(StageView& view, int stage) {
        return *view.container->list()[static_cast<std::size_t>(stage - 1)];
    }
    static LevelCell& Row(StageCell& card, int group) {
        return *card.level_cells[static_cast<std::size_t>(group)];
    }

    // The active cells of a list, in list order.
    template <class Cell>
    static std::vector<Cell*> Shown(const ListContainer<Cell>& list) {
        std::vector<Cell*> shown;
        for (const auto& cell : list.list())
            if (cell && cell->GetNode().ActiveSelf()) shown.push_back(cell.Get());
        return shown;
    }

    void OnHome(Notification& note) { homeShown.push_back(note.infoLen()); }
};

// --- The stage card ----------------------------------------------------------------------------------

// Stage 1 finished (3 stars) and two groups of stage 2 (2 stars): 5 stars in all.
TEST_F(StagesTest, EachCardShowsItsStageFinishedOpenOrLocked) {
    for (int group = 0; group < 4; ++group) FinishGroup(1, group);
    FinishGroup(2, 0);
    FinishGroup(2, 2);
    ASSERT_EQ(PlayerData::Instance().StarNum(), 5);
    StageView& view = OpenStageList();

    // Finished: the big star with the stage's threshold count.
    StageCell& finished = Card(view, 1);
    EXPECT_TRUE(finished.spr_big_star->GetNode().ActiveSelf());
    EXPECT_EQ(finished.lbl_star_num->text(), "3");
    EXPECT_FALSE(finished.spr_lock->GetNode().ActiveSelf());
    EXPECT_FALSE(finished.spr_progress_bar->GetNode().ActiveSelf());
    EXPECT_EQ(finished.spr_title_bg->color, engine::Color::FromBytes(46, 185, 191));
    EXPECT_EQ(Row(finished, 0).spr_progress->spriteName, "icon-complete");
    EXPECT_EQ(Row(finished, 0).spr_progress->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(Row(finished, 0).lbl_percent->GetNode().ActiveSelf());

    // Open, thresholds 1, 2, 4 and two groups done: marks along the bar, the first two earned.
    StageCell& open = Card(view, 2);
    EXPECT_FALSE(open.spr_big_star->GetNode().ActiveSelf());
    EXPECT_FALSE(open.spr_lock->GetNode().ActiveSelf());
    EXPECT_TRUE(open.spr_progress_bar->GetNode().ActiveSelf());
    EXPECT_EQ(open.spr_title_bg->color, engine::Color::FromBytes(36, 76, 101));
    EXPECT_FLOAT_EQ(open.spr_progress_bar->width, 260);  // 2 of 4 groups of 520
    const float marks[] = {130, 260, 520};
    const char* looks[] = {"star_yellow_s", "star_yellow_s", "star_dark_s"};
    for (std::size_t i = 0; i < open.spr_stars.size(); ++i) {
        const engine::Sprite& mark = *open.spr_stars[i];
        ASSERT_EQ(mark.GetNode().ActiveSelf(), i < 3) << "mark " << i;
        if (i >= 3) continue;
        EXPECT_FLOAT_EQ(mark.GetNode().LocalPosition().x, marks[i]) << "mark " << i;
        EXPECT_EQ(mark.spriteName, looks[i]) << "mark " << i;
    }
    EXPECT_EQ(Row(open, 1).spr_progress->spriteName, "icon-progress");
    EXPECT_EQ(Row(open, 1).spr_progress->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Row(open, 1).lbl_percent->text(), "0");
    EXPECT_TRUE(Row(open, 1).btn_self->ActiveSelf());
    EXPECT_FLOAT_EQ(Row(open, 1).GetComponent<engine::Sprite>()->Alpha(), 1);

    // Locked (lock_star 6): the stars still needed, dimmed rows without buttons.
    StageCell& locked = Card(view, 5);
    EXPECT_TRUE(locked.spr_lock->GetNode().ActiveSelf());
    EXPECT_EQ(locked.lbl_unlock_star_num->text(), "5/6");
    EXPECT_FALSE(locked.spr_big_star->GetNode().ActiveSelf());
    EXPECT_FALSE(locked.spr_progress_bar->GetNode().ActiveSelf());
    EXPECT_EQ(locked.spr_title_bg->color, engine::Color::FromBytes(57, 50, 81));
    for (int group = 0; group < 4; ++group) {
        EXPECT_FALSE(Row(locked, group).btn_self->ActiveSelf()) << "group " << group;
        EXPECT_FLOAT_EQ(Row(locked, group).GetComponent<engine::Sprite>()->Alpha(), 0.5f)
            << "group " << group;
    }
    // Stage 4 (lock_star 4) is open.
    EXPECT_TRUE(Card(view, 4).spr_progress_bar->GetNode().ActiveSelf());
}

TEST_F(StagesTest, GroupRowsNameTheirCategoryBoardSizeAndShareDone) {
    PlayerData::Instance().SetFinish(3, 1, 0);
    PlayerData::Instance().SetFinish(3, 1, 4);
    PlayerData::Instance().SetFinish(3, 1, 7);
    StageView& view = OpenStageList();
    StageCell& card = Card(view, 3);
    const Data::Stage& stage = *GameData::Instance().GetStage(3);

    for (int group = 0; group < 4; ++group) {
        LevelCell& row = Row(card, group);
        EXPECT_TRUE(row.GetNode().ActiveSelf());
        EXPECT_EQ(row.lbl_title->text(), stage.category[static_cast<std::size_t>(group)]);
        EXPECT_EQ(row.lbl_grid->text(), "4X3");
        EXPECT_FLOAT_EQ(row.GetNode().LocalPosition().y, static_cast<float>(-120 - 120 * group));
    }
    EXPECT_EQ(Row(card, 1).lbl_percent->text(), "30");
    EXPECT_EQ(Row(card, 0).lbl_percent->text(), "0");
    for (std::size_t group = 4; group < card.level_cells.size(); ++group)
        EXPECT_FALSE(card.level_cells[group]->GetNode().ActiveSelf()) << "group " << group;
}

// A record of its own: the finish state comes from the player's progress on stage 1, the rest from the
// record.
TEST_F(StagesTest, AFinishedStageShowsItsThresholdCountWhateverTheStarTotal) {
    for (int group = 0; group < 4; ++group) FinishGroup(1, group);
    StageView& view = OpenStageList();
    Data::Stage record = *GameData::Instance().GetStage(1);
    record.levels_add_star = {1, 2, 3, 4};
    record.lock_star = 40;

    int height = 0;
    EXPECT_FALSE(Card(view, 1).Initial(record, height));  // 3 stars do not open it
    EXPECT_EQ(height, 4 * 120 + 140);
    EXPECT_TRUE(Card(view, 1).spr_big_star->GetNode().ActiveSelf());
    EXPECT_EQ(Card(view, 1).lbl_star_num->text(), "4");
    EXPECT_FALSE(Card(view, 1).spr_lock->GetNode().ActiveSelf());
}

TEST_F(StagesTest, AStageWithMoreGroupsOrThresholdsThanTheCardHoldsIsLoggedAndShowsWhatFits) {
    StageView& view = OpenStageList();
    StageCell& card = Card(view, 2);
    Data::Stage record = *GameData::Instance().GetStage(2);
    record.lock_star = 0;
    record.category = {"一", "二", "三", "四", "五", "六", "七"};
    record.levels_add_star = {1, 2, 3, 4, 5, 6, 7};

    int height = 0;
    EXPECT_TRUE(card.Initial(record, height));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stage 2 has 7 groups"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stage 2 has 7 star thresholds"));
    EXPECT_EQ(height, static_cast<int>(card.level_cells.size()) * 120 + 140);
    for (const auto& row : card.level_cells) EXPECT_TRUE(row->GetNode().ActiveSelf());
    for (const auto& mark : card.spr_stars) EXPECT_TRUE(mark->GetNode().ActiveSelf());
}

// --- The stage list ----------------------------------------------------------------------------------

TEST_F(StagesTest, CardsStackFromTheTopWithTheirHeights) {
    StageView& view = OpenStageList();
    const auto cards = Shown(*view.container);
    ASSERT_EQ(cards.size(), 22u);
    float sum = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->GetNode().LocalPosition(), (Vec3{0, -sum, 0})) << "stage " << i + 1;
        sum += static_cast<float>(
            GameData::Instance().GetStage(static_cast<int>(i) + 1)->category.size() * 120 + 140);
    }
    EXPECT_FLOAT_EQ(view.grag_view->height, sum);
}

// The list is scrolled so that the chosen stage's card has its top at the top of the list.
TEST_F(StagesTest, TheListScrollsToTheLastOpenStageStageTwoOnlyOnceStageOneIsDone) {
    const struct {
        const char* progress;
        std::vector<std::pair<int, int>> groups;  // stage, group finished
        int top;                                  // the stage scrolled to
    } cases[] = {
        {"nothing", {}, 1},
        // 1 star opens stage 2; stage 3 needs 2.
        {"one group of stage 1", {{1, 0}}, 1},
        {"stage 1 done", {{1, 0}, {1, 1}, {1, 2}, {1, 3}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        engine::Prefs().DeleteAll();
        Singleton<PlayerData>::ResetForTests();
        for (const auto& [stage, group] : c.groups) FinishGroup(stage, group);
        rootPage->SwitchTo("StageView/Refresh");
        StageView& view = *Current().GetComponent<StageView>();
        EXPECT_NEAR(Card(view, c.top).GetNode().WorldPosition().y, kListTop, 0.01f);
    }
}

// A table whose rows skip id 3 and end with id 5: the list goes by the row count (3), so 1 and 2 only.
struct StageTableTest : StagesTest {
    engine::TemporaryFolder assets;

    void SetUp() override {
        assets.WriteFile("Config/stage.csv",
                         "id,levels_add_star,game_num,lock_star,category,grid\n"
                         "编号,门槛,总数,星数,分类,棋盘\n"
                         "int,List<int>,int,int,List<string>,List<int>\n"
                         "1,1,1,0,甲,2|2\n"
                         "2,1,1,0,乙,2|2\n"
                         "5,1,1,0,丙,2|2\n");
        // Level 1_1 has more characters than a 2x2 board holds: no board can be made for it.
        assets.WriteFile("Config/level.csv",
                         "id,catagory_index,words\n"
                         "编号,分类,词语\n"
                         "string,int,List<string>\n"
                         "1_1,0,春夏秋冬|东南西北\n"
                         "2_1,0,春夏|秋冬\n"
                         "5_1,0,春夏|秋冬\n");
        engine::Resources::SetRoot(assets.Path());
        StagesTest::SetUp();
    }
};

TEST_F(StageTableTest, AStageIdBeyondTheRowCountIsNeverListed) {
    StageView& view = OpenStageList();
    const auto cards = Shown(*view.container);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->lbl_title->text(), "第1阶段");
    EXPECT_EQ(cards[1]->lbl_title->text(), "第2阶段");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't find Stage Data with id:3"));
}

TEST_F(StageTableTest, ALevelWithoutABoardIsLoggedAndTheListStays) {
    rootPage->SwitchTo("LevelView");
    auto& levels = *Current().GetComponent<LevelView>();
    levels.Refresh(1, 0);
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;

    Tap(*levels.container->list()[0]->btn_self);
    Run(kSwitchSeconds);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no board for level 1 of group 0 of stage 1"));
    EXPECT_EQ(Current().Name(), "LevelView");
    EXPECT_EQ(DataCenter::current_game_type, GAME_TYPE::CHALLENGE);
    EXPECT_EQ(DataCenter::gameInfo.stageID, 0);
}

// --- The level list and the road to a round ----------------------------------------------------------

TEST_F(StagesTest, AGroupRowOpensItsLevelListOnceTheSwitchIsDone) {
    PlayerData::Instance().SetFinish(1, 1, 0);
    PlayerData::Instance().SetFinish(1, 1, 3);
    StageView& view = OpenStageList();
    Tap(*Row(Card(view, 1), 1).btn_self);
    Run(kSwitchSeconds);

    ASSERT_EQ(Current().Name(), "LevelView");
    auto& levels = *Current().GetComponent<LevelView>();
    EXPECT_EQ(levels.lbl_title->text(), GameData::Instance().GetStage(1)->category[1]);
    const auto rows = Shown(*levels.container);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLevelsPerGroup));
    for (int i = 0; i < kLevelsPerGroup; ++i) {
        const SubLevelCell& row = *rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.lbl_title->text(), "第" + std::to_string(i + 1) + "关");
        EXPECT_EQ(row.GetNode().LocalPosition().y, static_cast<float>(-120 * i));
        const bool finished = i == 0 || i == 3;
        EXPECT_EQ(row.spr_progress->spriteName, finished ? "icon-complete" : "icon-progress")
            << "level " << i + 1;
    }
}

// Leaving the game page by its back button comes back to the level list, refreshed through LevelListView.
TEST_F(StagesTest, ChoosingALevelStartsItsRoundAfterTheSwitchOnANewBoardEachTime) {
    rootPage->SwitchTo("LevelView");
    auto& levels = *Current().GetComponent<LevelView>();
    levels.Refresh(3, 2);  // a 4x4 board
    const std::string category = GameData::Instance().GetStage(3)->category[2];
    const SubLevelCell& fifth = *levels.container->list()[4];

    std::vector<std::string> boards;
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        Tap(*fifth.btn_self);
        EXPECT_EQ(DataCenter::current_game_type, GAME_TYPE::MAIN);
        EXPECT_EQ(DataCenter::gameInfo.stageID, 3);
        EXPECT_EQ(DataCenter::gameInfo.subID, 2);
        EXPECT_EQ(DataCenter::gameInfo.index, 4);
        EXPECT_EQ(DataCenter::gameInfo.category, category);
        const std::string drawn = GameData::Instance().GetStageLevel(3)->GetLevelData(2, 4)->question;
        // The round waits for the switch.
        EXPECT_TRUE(!OrderWords::instance || OrderWords::instance->question() != drawn);
        Run(kSwitchSeconds);
        ASSERT_EQ(Current().Name(), "GamePage");
        ASSERT_TRUE(OrderWords::instance && OrderWords::instance->question());
        EXPECT_EQ(*OrderWords::instance->question(), drawn);
        boards.push_back(drawn);

        PlayerData::Instance().SetFinish(3, 2, 4);
        Tap(*Current().FindChild("back_btn"));
        Run(kSwitchSeconds);
        ASSERT_EQ(Current().Name(), "LevelView");
        EXPECT_EQ(fifth.spr_progress->spriteName, "icon-complete");
    }
    EXPECT_NE(boards[0], boards[1]);
}

// The level list's back button has no action of its own: the stage list's "StageView/Refresh" runs again
// and shows what was finished meanwhile.
TEST_F(StagesTest, BackFromTheLevelListRebuildsTheStageList) {
    StageView& view = OpenStageList();
    Tap(*Row(Card(view, 1), 2).btn_self);
    Run(kSwitchSeconds);
    ASSERT_EQ(Current().Name(), "LevelView");
    PlayerData::Instance().SetFinish(1, 2, 5);

    PressBack();
    Run(kSwitchSeconds);
    ASSERT_EQ(Current().Name(), "StageView");
    EXPECT_EQ(Row(Card(view, 1), 2).lbl_percent->text(), "10");
}

TEST_F(StagesTest, BackFromTheStageListPostsFrameHomeOnceHomeIsShown) {
    NotificationCenter::Instance().AddListener(NotificationID::FRAME_HOME, this, &StagesTest::OnHome);
    StageView& view = OpenStageList();
    Tap(view.btn_back->GetNode());
    EXPECT_TRUE(homeShown.empty());
    Run(kSwitchSeconds);
    EXPECT_EQ(Current().Name(), "HomePage");
    EXPECT_EQ(homeShown, std::vector<int>{0});
    NotificationCenter::Instance().RemoveListener(NotificationID::FRAME_HOME, this, &StagesTest::OnHome);
}

}  // namespace
