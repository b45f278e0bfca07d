// The challenge lists: the offered categories and their redraw by pulling the list past an end, the fade of
// a redrawn row, the sizes a category has boards for, and the road from a size to its round and back.
// Pulls are mouse drags fed frame by frame; favourites are set in the in-memory preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdBridge.h"
#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "content/PrefsKey.h"
#include "core/board/FillGrid.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/Utf8.h"
#include "engine/ui/EventRouter.h"
#include "play/game/GamePageTemplate.h"
#include "play/round/OrderWords.h"
#include "screens/challenge/ChallengeLevelView.h"
#include "screens/challenge/ChallengeTemplates.h"
#include "screens/challenge/ChallengeView.h"
#include "tests/support/GameTest.h"

namespace {

using engine::LogLevel;
using engine::Node;
using engine::PointerEvent;
using engine::Vec3;
using Names = std::vector<std::string>;

constexpr double kSwitchSeconds = 2;    // an animated switch has played out and in well within this
constexpr double kSettleSeconds = 1.5;  // a let-go list has sprung back and its rows have faded in anew
constexpr float kRestY = 360;           // the scroll view's local y at rest at the top of the list
// A point in the middle of the lists' window, in world units: whatever row is there takes the press.
const Vec3 kInTheList{0, 0, 0};

struct ChallengeTest : gametest::GameTest {
    int homePosts = 0;
    engine::TemporaryFolder assets;

    void SetUp() override {
        ChallengeTemplates::Register();
        GamePageTemplate::Register();
        // A stand-in for the home page, so that the category list has a page to go back to.
        rootPage->GetNode().CreateChild("HomePage")->AddComponent<MyPage>();
        rootPage->SwitchTo("HomePage");
        NotificationCenter::Instance().AddListener(NotificationID::FRAME_HOME, this, &ChallengeTest::OnHome);
        ChallengeData::Instance().LoadData();  // as the home page warms its caches
        Frame();
    }
    void TearDown() override { AdBridge::ResetForTests(); }
    void OnHome(Notification& note) {
        EXPECT_EQ(note.infoLen(), 0);
        ++homePosts;
    }

    static void Favorites(std::string_view json) {
        engine::Prefs().SetString(PrefsKey::FAVORITE_CATEGORYS, json);
    }
    static int FavoriteCount(const std::string& name) {
        const FavoriteCounts& counts = ChallengeData::Instance().favorites();
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    static Names Offered() { return ChallengeData::Instance().PlayCateGorys(); }
    // The shipped word list and these lines after it, read from now on.
    void UseWordListWith(const std::string& lines) {
        std::filesystem::copy(TALLYFERN_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
        std::ofstream(assets / "category_words_all.txt", std::ios::app) << "\n" << lines;
        engine::Resources::SetRoot(assets.Path());
        ChallengeData::Instance().LoadData();
    }

    Node& Current() const { return rootPage->currentPage->GetNode(); }
    ChallengeView& OpenCategories() {
        MyPage::RootCmd(CmdType::SwitchToAnimate, "ChallengeView/Refresh");
        Run(kSwitchSeconds);
        return *Current().GetComponent<ChallengeView>();
    }
    ChallengeLevelView& OpenSizesOf(ChallengeView& categories, std::size_t row) {
        Tap(categories.cells.at(row)->GetNode());
        Run(kSwitchSeconds);
        return *Current().GetComponent<ChallengeLevelView>();
    }

    // Presses the list and drags it by `dy` (up is positive) over ten frames, still holding it.
    Vec3 Hold(float dy) {
        Frame({Mouse(PointerEvent::Kind::Down, kInTheList)});
        return DragOn(kInTheList, dy);
    }
    Vec3 DragOn(Vec3 from, float dy) {
        Vec3 at = from;
        for (int step = 1; step <= 10; ++step) {
            at = from + Vec3{0, dy * static_cast<float>(step) / 10, 0};
            Frame({Mouse(PointerEvent::Kind::Move, at)});
        }
        return at;
    }
    void LetGo(Vec3 at) {
        Frame({Mouse(PointerEvent::Kind::Up, at)});
        Run(kSettleSeconds);
    }

    static Names Labels(const ChallengeView& view) {
        Names names;
        for (const auto& cell : view.cells) names.push_back(cell->label->plainText());
        return names;
    }
    static Names Categories(const ChallengeView& view) {
        Names names;
        for (const auto& cell : view.cells) names.push_back(cell->category);
        return names;
    }
    static bool MarkerUp(const ChallengeView& view) {
        return view.cells.front()->refresh_up->GetNode().ActiveSelf();
    }
    static bool MarkerDown(const ChallengeView& view) {
        return view.cells.back()->refresh_down->GetNode().ActiveSelf();
    }
    // The rows of the size list shown, in list order.
    static std::vector<ChallengeLevelCell*> Rows(const ChallengeLevelView& view) {
        std::vector<ChallengeLevelCell*> rows;
        for (const auto& cell : view.container->list())
            if (cell && cell->GetNode().ActiveSelf()) rows.push_back(cell.Get());
        return rows;
    }
    // The row of a size: the idiom and saying categories leave out the sizes their word lengths cannot fill.
    static ChallengeLevelCell& RowOf(const ChallengeLevelView& view, const std::string& size) {
        for (ChallengeLevelCell* row : Rows(view))
            if (row->label->plainText() == size) return *row;
        ADD_FAILURE() << "no row for " << size;
        return *Rows(view).at(0);
    }
    static float ScrollY(const ChallengeView& view) { return view.scrollView->GetNode().LocalPosition().y; }
};

// --- The category list --------------------------------------------------------------------------------

TEST_F(ChallengeTest, TheCategoryListShowsTheOfferedCategoriesFavouritesFirst) {
    Favorites(R"({"节日节气":2})");
    ChallengeView& view = OpenCategories();

    const Names offered = Offered();
    ASSERT_EQ(offered.size(), 8u);  // "CHALLENGE_SHOW_COUNT" of the shipped configuration
    EXPECT_EQ(offered.front(), "节日节气");
    EXPECT_EQ(Labels(view), offered);
    EXPECT_EQ(Categories(view), offered);
    for (std::size_t i = 0; i < view.cells.size(); ++i) {
        const ChallengeCategoryCell& cell = *view.cells[i];
        SCOPED_TRACE(cell.category);
        EXPECT_TRUE(cell.GetNode().ActiveInHierarchy());
        EXPECT_FLOAT_EQ(cell.GetNode().LocalPosition().y, -120.f * static_cast<float>(i));
        EXPECT_FALSE(cell.refresh_up->GetNode().ActiveSelf());
        EXPECT_FALSE(cell.refresh_down->GetNode().ActiveSelf());
        EXPECT_EQ(cell.icon->spriteName.rfind("challenge_icon_", 0), 0u);
    }
    EXPECT_FLOAT_EQ(view.init_y, kRestY);
    EXPECT_FLOAT_EQ(ScrollY(view), kRestY);
    EXPECT_FLOAT_EQ(view.BottomBound(), 120 * (8 - 6) + 390);
}

// One page, pulled and scrolled in turn: a release past the top or the bottom redraws every row and takes
// one count from the favourite shown; a drag let go between the bounds changes nothing.
TEST_F(ChallengeTest, LettingGoPastAnEndRedrawsTheCategoriesAndADragBetweenTheBoundsChangesNothing) {
    Favorites(R"({"节日节气":5})");
    ChallengeView& view = OpenCategories();

    enum class Pull { None, Top, Bottom };
    const struct {
        const char* name;
        float dy, back;  // dragged by dy, then by back before letting go
        Pull marker;     // shown while held
        Pull redraw;
    } cases[] = {
        {"pulled past the top", -200, 0, Pull::Top, Pull::Top},
        {"pulled past the top again", -200, 0, Pull::Top, Pull::Top},
        {"pulled past the top and back before letting go", -200, 200, Pull::Top, Pull::None},
        {"a short pull at the top", -30, 0, Pull::None, Pull::None},
        {"scrolled down within the list", 200, 0, Pull::None, Pull::None},  // momentum takes it to the bottom
        {"pulled past the bottom", 600, 0, Pull::Bottom, Pull::Bottom},
        {"a short pull at the bottom", 30, 0, Pull::None, Pull::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = FavoriteCount("节日节气");
        const Names before = Categories(view);

        const Vec3 held = Hold(c.dy);
        const Vec3 at =
            c.back != 0 ? DragOn(held, c.back) : held;  // let go while moving, or it coasts nowhere
        EXPECT_EQ(MarkerUp(view), c.marker == Pull::Top);
        EXPECT_EQ(view.show_refresh_up, c.marker == Pull::Top);
        EXPECT_EQ(MarkerDown(view), c.marker == Pull::Bottom);
        EXPECT_EQ(view.show_refresh_down, c.marker == Pull::Bottom);
        LetGo(at);

        if (c.redraw == Pull::None) {
            EXPECT_EQ(FavoriteCount("节日节气"), count);
            EXPECT_EQ(Offered(), before);
        } else {
            EXPECT_EQ(FavoriteCount("节日节气"), count - 1);
        }
        EXPECT_EQ(Categories(view), Offered());
        EXPECT_EQ(Labels(view), Offered());
        EXPECT_FALSE(MarkerUp(view) || MarkerDown(view) || view.show_refresh_up || view.show_refresh_down);
        // At rest at an end again: the top, or once scrolled down, the bottom (two rows below the window).
        EXPECT_NEAR(ScrollY(view), c.dy > 0 ? kRestY + 240 : kRestY, 0.5f);
    }
    EXPECT_EQ(FavoriteCount("节日节气"), 2);
}

TEST_F(ChallengeTest, ARedrawnRowFadesToTransparentWhiteSwapsThenFadesBackToOpaqueWhite) {
    ChallengeView& view = OpenCategories();
    ChallengeCategoryCell& cell = *view.cells[2];
    const std::string old = cell.category;
    const std::string next = old == "电影" ? "诗人" : "电影";
    cell.Change(next);

    const struct {
        int frames;  // since the change, 1/60 s each
        bool swapped;
        float minAlpha, maxAlpha;
    } samples[] = {
        {3, false, 0.4f, 0.6f},   // halfway out
        {9, true, 0.05f, 0.35f},  // back in from transparent
        {15, true, 0.5f, 0.85f},
        {24, true, 1, 1},  // done
    };
    int frame = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.frames);
        while (frame < s.frames) {
            Frame();
            ++frame;
        }
        EXPECT_EQ(cell.category, s.swapped ? next : old);
        EXPECT_EQ(cell.label->plainText(), s.swapped ? next : old);
        const engine::Color colour = cell.label->color;
        EXPECT_EQ(colour.r + colour.g + colour.b, 3) << "white throughout";
        EXPECT_GE(colour.a, s.minAlpha);
        EXPECT_LE(colour.a, s.maxAlpha);
    }
}

// Ten favourites force ten rows; the pull takes their counts to nothing, and the eight categories drawn
// then leave two rows over.
TEST_F(ChallengeTest, ARedrawShorterThanTheRowsHidesTheRowsLeftOver) {
    Favorites(
        R"({"动物":1,"水果":1,"蔬菜":1,"花卉":1,"国家":1,"职业":1,"乐器":1,"运动":1,"颜色":1,"诗人":1})");
    ChallengeView& view = OpenCategories();
    ASSERT_EQ(view.cells.size(), 10u);
    const std::vector<engine::Ref<ChallengeCategoryCell>> rows = view.cells;
    EXPECT_FLOAT_EQ(view.BottomBound(), 120 * (10 - 6) + 390);

    LetGo(Hold(-200));

    EXPECT_TRUE(ChallengeData::Instance().favorites().empty());
    ASSERT_EQ(Offered().size(), 8u);
    EXPECT_EQ(Categories(view), Offered());
    EXPECT_FALSE(rows[8]->GetNode().ActiveSelf());
    EXPECT_FALSE(rows[9]->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(view.BottomBound(), 120 * (8 - 6) + 390);
}

// --- The size list ------------------------------------------------------------------------------------

TEST_F(ChallengeTest, ChoosingACategoryListsItsSizesUnderItsName) {
    ChallengeView& categories = OpenCategories();
    const std::string chosen = categories.cells[1]->category;
    ChallengeLevelView& sizes = OpenSizesOf(categories, 1);

    EXPECT_EQ(Current().Name(), "ChallengeLevelView");
    EXPECT_EQ(ChallengeData::Instance().game_category(), chosen);
    EXPECT_EQ(sizes.lbl_title->plainText(), chosen);
    EXPECT_EQ(Rows(sizes).size(), 12u);  // every shipped category has boards of every size
}

// "双字" has 8 words of two characters: 16 in all, too few for 5x4, and no way to fill an odd 3x3.
TEST_F(ChallengeTest, TheSizeListShowsJustTheSizesWithBoardsSmallestFirst) {
    UseWordListWith("双字:春天,夏天,秋天,冬天,早上,中午,晚上,夜里\n短:一二,三\n");
    OpenCategories();
    const struct {
        const char* category;
        Names sizes;
    } cases[] = {
        {"动物", {"2x2", "3x3", "4x3", "4x4", "5x4", "5x5", "6x5", "6x6", "7x6", "7x7", "8x7", "8x8"}},
        {"双字", {"2x2", "4x3", "4x4"}},
        {"短", {}},  // three characters fill no board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        ChallengeData::Instance().SetGameCategory(c.category);
        MyPage::RootCmd(CmdType::SwitchToAnimate, "ChallengeLevelView/Refresh");
        Run(kSwitchSeconds);
        auto& view = *Current().GetComponent<ChallengeLevelView>();

        const std::vector<ChallengeLevelCell*> rows = Rows(view);
        Names shown;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            shown.push_back(rows[i]->label->plainText());
            EXPECT_FLOAT_EQ(rows[i]->GetNode().LocalPosition().y, -120.f * static_cast<float>(i));
            EXPECT_EQ(rows[i]->icon->spriteName, "challenge_board_" + shown.back());
        }
        EXPECT_EQ(shown, c.sizes);
        EXPECT_EQ(view.lbl_empty->GetNode().ActiveSelf(), c.sizes.empty());
        EXPECT_EQ(view.lbl_title->plainText(), c.category);

        Tap(view.btn_back->GetNode());
        Run(kSwitchSeconds);
    }
}

TEST_F(ChallengeTest, ChoosingASizeStartsItsFirstBoardOnTheGamePageOnceTheSwitchIsDone) {
    ChallengeView& categories = OpenCategories();
    ChallengeLevelView& sizes = OpenSizesOf(categories, 0);
    ChallengeLevelCell& fourByThree = RowOf(sizes, "4x3");
    ASSERT_EQ(fourByThree.label->plainText(), "4x3");
    EXPECT_EQ(fourByThree.lbl_cells->plainText(), "12 格");

    Tap(fourByThree.GetNode());
    EXPECT_EQ(DataCenter::current_game_type, GAME_TYPE::CHALLENGE);
    EXPECT_EQ(ChallengeData::Instance().game_level(), CHALLENGE_LEVEL::FOUR_THREE);
    EXPECT_FALSE(OrderWords::instance && OrderWords::instance->question())
        << "the round waits for the switch";
    Run(kSwitchSeconds);

    EXPECT_EQ(Current().Name(), "GamePage");
    ASSERT_TRUE(OrderWords::instance && OrderWords::instance->question());
    const OrderWords& round = *OrderWords::instance;
    EXPECT_EQ(round.grid()->x, 4);
    EXPECT_EQ(round.grid()->y, 3);
    EXPECT_EQ(engine::utf8::Length(*round.question()), 12u);
    EXPECT_EQ(round.path().size(), 12u);  // a 4x3 board is filled exactly
}

TEST_F(ChallengeTest, ASizeWhoseBoardCannotBeMadeLogsAndStaysOnTheSizeList) {
    FillGrid::maps.clear();  // boards of seven columns and more are laid on the maps, not loaded here
    ChallengeView& categories = OpenCategories();
    ChallengeLevelView& sizes = OpenSizesOf(categories, 0);
    ChallengeLevelCell& sevenBySix = RowOf(sizes, "7x6");
    ASSERT_EQ(sevenBySix.label->plainText(), "7x6");

    Tap(sevenBySix.GetNode());
    Run(kSwitchSeconds);

    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "no 7x6 board of '" + categories.cells[0]->category + "' could be made"));
    EXPECT_EQ(Current().Name(), "ChallengeLevelView");
    EXPECT_TRUE(Current().ActiveInHierarchy());
}

// --- Back ---------------------------------------------------------------------------------------------

TEST_F(ChallengeTest, BackFromTheCategoriesGoesHomeAndThenPostsFrameHome) {
    ChallengeView& view = OpenCategories();
    Tap(view.btn_back->GetNode());
    Frame();
    EXPECT_EQ(homePosts, 0) << "not before the switch is done";
    Run(kSwitchSeconds);

    EXPECT_EQ(Current().Name(), "HomePage");
    EXPECT_EQ(homePosts, 1);
}

// A favourite won meanwhile forgets the offered list; the list shown on the way back is the new one.
TEST_F(ChallengeTest, TheBackKeyOnTheSizesReturnsToARebuiltCategoryList) {
    ChallengeView& categories = OpenCategories();
    OpenSizesOf(categories, 3);
    ChallengeData::Instance().AddFavorite("三国演义");

    PressBack();
    Run(kSwitchSeconds);

    EXPECT_EQ(Current().Name(), "ChallengeView");
    EXPECT_EQ(homePosts, 0);
    EXPECT_EQ(categories.cells.front()->category, "三国演义");
    EXPECT_EQ(Labels(categories), Offered());
    EXPECT_FLOAT_EQ(ScrollY(categories), kRestY);
}

}  // namespace
