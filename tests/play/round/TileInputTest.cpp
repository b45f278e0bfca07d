// Tile input: sectors and directions, drags by mouse and finger, presses, releases.
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "tests/play/round/RoundFixture.h"

namespace roundtest {
namespace {

using Kind = engine::PointerEvent::Kind;

TEST(DirectionTest, BearingsFallIntoSectorsWithBoundariesGoingUp) {
    const struct {
        float degrees;
        int sector;
    } cases[] = {{0, 0},      {22.4f, 0}, {22.5f, 1}, {45, 1},     {67.4f, 1},  {67.5f, 2},  {90, 2},
                 {157.5f, 4}, {180, 4},   {270, 6},   {292.5f, 7}, {337.5f, 7}, {337.6f, 0}, {359.9f, 0}};
    for (const auto& c : cases) EXPECT_EQ(OrderWords::DegreeToIndex(c.degrees), c.sector) << c.degrees;
}

TEST(DirectionTest, NeighboursHaveTheirCodesAndOtherCellsCountAsAbove) {
    Word from;
    from.x = 2;
    from.y = 3;
    const struct {
        int x, y, code;
    } cases[] = {{2, 2, 0}, {3, 2, 1}, {3, 3, 2}, {3, 4, 3}, {2, 4, 4}, {1, 4, 5},
                 {1, 3, 6}, {1, 2, 7}, {2, 3, 0}, {2, 5, 0}, {4, 3, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        Word to;
        to.x = c.x;
        to.y = c.y;
        EXPECT_EQ(OrderWords::WordRelateIndex(from, to), c.code) << c.x << "," << c.y;
    }
}

struct TileInputTest : RoundFixture {
    void SetUp() override { Play(TwinCharacterBoard()); }
    // Enters `first`, then asks whether `next` may follow with the finger at `finger` (a share of a side
    // from next's centre).
    bool Accepts(Word& first, Word& next, float dx, float dy) {
        round->ResetInput();
        first.selected(true);
        round->InputWord(first);
        const engine::Vec3 at =
            next.GetNode().LocalPosition() + engine::Vec3{dx * next.bg->width, dy * next.bg->width, 0};
        round->mousePos = at;
        return round->IsInputWordDirOK(next);
    }
};

TEST_F(TileInputTest, TheRightNeighbourIsEnteredOnceTheFingerBearsRightOfIt) {
    Word& left = Tile(0, 0);
    Word& right = Tile(1, 0);
    EXPECT_TRUE(Accepts(left, right, -0.45f, 0));       // level with it, just inside: about 90 degrees
    EXPECT_FALSE(Accepts(left, right, -0.45f, 0.45f));  // its upper-left corner: a little over 45
    EXPECT_TRUE(Accepts(left, Tile(1, 1), 0, 0));       // the diagonal's centre bears 135 degrees
    EXPECT_FALSE(Accepts(left, Tile(1, 1), 0, 1.0f));   // level with the first tile: right, not down-right
}

TEST_F(TileInputTest, AMouseDragEntersEachTileOnceInOrderAndTheReleaseJudges) {
    std::vector<std::string> entered;
    round->onSelectChange.Add([&] {
        if (!round->inputButtonList.empty())
            entered.push_back(OrderWords::CellKey(*round->inputButtonList.back()));
    });
    int found = 0;
    round->onJudgeRight.Add([&](const std::vector<int>&) { ++found; });
    // Back over the first tile on the way: it is not entered twice.
    Drag({&Tile(0, 0), &Tile(1, 0), &Tile(0, 0), &Tile(1, 0), &Tile(2, 0), &Tile(2, 1)});
    EXPECT_EQ(entered, (std::vector<std::string>{"0_0", "1_0", "2_0", "2_1"}));
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(Tile(2, 1).dead());
}

TEST_F(TileInputTest, AFingerIsTrackedFromTileToTile) {
    const engine::Vec3 points[] = {At(Tile(2, 2)), At(Tile(1, 2)), At(Tile(0, 2)), At(Tile(0, 1))};
    Frame({Finger(Kind::Down, points[0])});
    Frame();  // holding the finger on a tile enters it
    for (int i = 1; i < 4; ++i)
        for (int m = 1; m <= 6; ++m)
            Frame({Finger(Kind::Move, points[i - 1] + (points[i] - points[i - 1]) * (m / 6.0f))});
    EXPECT_EQ(round->inputButtonList.size(), 4u);
    Frame({Finger(Kind::Up, points[3])});
    EXPECT_EQ(*round->answer(), "天地天和");
}

TEST_F(TileInputTest, OneReleaseJudgesOncePerLiveTileAndDeadTilesStayQuiet) {
    struct Counter {
        int ups = 0, downs = 0;
        void OnUp(Notification&) { ++ups; }
        void OnDown(Notification&) { ++downs; }
    } counter;
    auto& centre = Singleton<NotificationCenter>::Instance();
    centre.AddListener(NotificationID::WORD_TOUCH_UP, &counter, &Counter::OnUp);
    centre.AddListener(NotificationID::WORD_TOUCH_DOWN, &counter, &Counter::OnDown);
    Tile(1, 1).dead(true);  // eight live tiles left
    Frame({Mouse(Kind::Down, At(Tile(0, 0)))});
    counter = {};
    Frame({Mouse(Kind::Up, At(Tile(0, 0)))});
    EXPECT_EQ(counter.ups, 8);

    // A dead tile is neither pressed nor entered.
    counter = {};
    const engine::Vec3 before = Tile(1, 1).GetNode().LocalScale();
    Tile(1, 1).OnPress(true);
    Tile(1, 1).OnDragOver();
    Run(0.3);
    EXPECT_EQ(counter.downs, 0);
    EXPECT_EQ(Tile(1, 1).GetNode().LocalScale().x, before.x);
    EXPECT_TRUE(round->inputButtonList.empty());
    centre.RemoveListener(NotificationID::WORD_TOUCH_UP, &counter, &Counter::OnUp);
    centre.RemoveListener(NotificationID::WORD_TOUCH_DOWN, &counter, &Counter::OnDown);
}

}  // namespace
}  // namespace roundtest
