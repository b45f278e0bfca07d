/*
 * Sends commands to the tutorial canvas through its static interface and checks what the scene
 * shows after simulated frames. The fixture builds the canvas from its template; tests then enable
 * it, send commands, advance the 1/60 s clock and read node positions, active flags and the number
 * of sequences the canvas owns. Hand motion is sampled once a frame and folded into stretches at
 * A, at B or in between, so timing can be compared in exact frame counts. Parameterised suites run
 * one test body over two speeds, two stopping commands and a table of rejected commands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Sprite.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "overlays/canvas/TutorialCanvasTemplate.h"
#include "tests/support/GameTest.h"

using engine::LogLevel;
using engine::Vec3;
using Arguments = std::vector<TutorialCanvas::TArgument>;

namespace {

constexpr Vec3 kA{-120, 40, 0};
constexpr Vec3 kB{120, -60, 0};

// The path the tutorial draws over one word: rest at A, move to B, rest at B.
const std::vector<PosKey> kRestMoveRest{{0.5f, kA}, {0.4f, kA}, {0.4f, kB}, {0.8f, kB}};

// Frames of the fixture's 1/60 s clock.
int Frames(double seconds) {
    // Rounds to the nearest frame, because truncating would lose one whenever the product falls
    // just below a whole number. 0.4 s gives 24 frames, and 0.4 s at half speed gives 48.
    return static_cast<int>(std::lround(seconds * 60));
}

// The tolerance must stay far below one step of the move. A and B lie 260 units apart, so even at
// half speed a step is 260 / 48, about 5.4 units, and no frame on the way is taken for a rest.
bool Near(Vec3 a, Vec3 b) {
    return (a - b).Length() < 0.01f;
}

class TutorialCanvasTest : public gametest::GameTest {
protected:
    // Build comes first, since the instance read on the next line belongs to the canvas it
    // creates. The canvas starts hidden, so tests call Enable(true) before they expect anything to
    // be active in the hierarchy.
    TutorialCanvasTest() {
        TutorialCanvasTemplate::Build(*uiRoot);
        canvas = TutorialCanvas::instance.Get();
    }

    engine::Node& Hand() const { return canvas->widget_hand->GetNode(); }
    engine::Node& TopBar() const { return canvas->tween_top_bar->GetNode(); }
    // Counts only sequences owned by the canvas: 1 while a hand path runs, 0 once it is stopped or
    // was never started.
    std::size_t RunningSequences() { return scene.GetSequencer().CountOwnedBy(canvas); }

    // Where the hand is after each of `count` frames, starting with where it is now.
    std::vector<Vec3> Track(int count) {
        // The position before the first frame is included, so the result holds count + 1 entries.
        std::vector<Vec3> track{Hand().WorldPosition()};
        for (int i = 0; i < count; ++i) {
            Frame();
            track.push_back(Hand().WorldPosition());
        }
        return track;
    }

    // Not owned. It dangles once a test destroys the canvas node, so such a test must not go
    // through it or the helpers that use it.
    TutorialCanvas* canvas = nullptr;
};

// A stretch of frames in which the hand stays at A ('A'), stays at B ('B') or is on its way ('-').
struct Stretch {
    char where;
    int frames;
};

// Run-length encodes the track: a frame with the same letter as the last stretch lengthens it, any
// other opens a new one. Positions A, A, between, B become A×2, -×1, B×1. An empty track gives an
// empty list.
std::vector<Stretch> Stretches(const std::vector<Vec3>& track) {
    std::vector<Stretch> stretches;
    for (const Vec3& position : track) {
        const char where = Near(position, kA) ? 'A' : Near(position, kB) ? 'B' : '-';
        if (stretches.empty() || stretches.back().where != where)
            stretches.push_back({where, 1});
        else
            ++stretches.back().frames;
    }
    return stretches;
}

}  // namespace

TEST_F(TutorialCanvasTest, TheBuiltCanvasIsTheInstanceHidesItselfAndPointsWithTheFingertip) {
    // The assertion is fatal because the checks below dereference the canvas.
    ASSERT_NE(canvas, nullptr);
    engine::Node* node = uiRoot->FindChild("TutorialCanvas");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<TutorialCanvas>(), canvas);
    EXPECT_FALSE(node->ActiveSelf()) << "hidden until enabled";
    EXPECT_GT(node->GetComponent<engine::Panel>()->depth, 0) << "drawn over the pages";
    EXPECT_EQ(Hand().Name(), "widget_hand");
    EXPECT_EQ(canvas->lbl_top_bar->GetNode().Name(), "lbl_top_bar");
    EXPECT_EQ(TopBar().Name(), "top_bar");
    EXPECT_EQ(canvas->UIContainer()->GetNode().Name(), "ui_container");
    EXPECT_EQ(canvas->hand_speed_scale, 1.f);

    TutorialCanvas::Enable(true);
    EXPECT_TRUE(node->ActiveInHierarchy());
    EXPECT_FALSE(Hand().ActiveInHierarchy());
    EXPECT_FALSE(TopBar().ActiveInHierarchy());

    // hand.svg (120 × 140) has its fingertip 46 units from the left edge and 4 below the top.
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND, {Vec3{100, 200, 0}});
    // World y grows upwards and a rectangle's y is its lower edge, so the top is y + height and
    // the fingertip lies 4 below that. For the hand shown at (100, 200), the picture's left edge
    // is at 54 and its top at 204.
    const engine::Rect picture = Hand().FindChild("image")->GetComponent<engine::Sprite>()->WorldRect();
    EXPECT_NEAR(picture.x + 46, 100, 0.5f);
    EXPECT_NEAR(picture.y + picture.height - 4, 200, 0.5f);

    TutorialCanvas::Enable(false);
    EXPECT_FALSE(node->ActiveInHierarchy());
}

TEST_F(TutorialCanvasTest, CommandsWithoutACanvasAreDropped) {
    uiRoot->FindChild("TutorialCanvas")->Destroy();
    EXPECT_FALSE(TutorialCanvas::instance);
    TutorialCanvas::Enable(true);
    TutorialCanvas::Reset();
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {kRestMoveRest});
    // A float is a wrong argument for this command and logs a warning when a canvas exists. The
    // empty log below therefore shows that the command is dropped before its arguments are looked
    // at.
    TutorialCanvas::DoCommand(TCommand::SHOW_TOP_BAR, {1.f});
    Run(0.5);
    EXPECT_TRUE(log.Lines().empty());
    // Counts the sequences of every owner, as the fixture's canvas pointer is no longer valid
    // here.
    EXPECT_EQ(scene.GetSequencer().Count(), 0u);
}

// Jump to A (shown for one frame), rest 0.4 s at A, move 0.4 s to B (the last step lands on B), rest
// 0.8 s at B and one more frame, jump back to A. Slower hands stretch the timed parts only.
struct CycleCase {
    const char* name;
    float speed;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, a failure would print the raw bytes of the case.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class HandMoveCycleTest : public TutorialCanvasTest, public testing::WithParamInterface<CycleCase> {};

TEST_P(HandMoveCycleTest, RestsMovesRestsAndRepeats) {
    const float speed = GetParam().speed;
    TutorialCanvas::Enable(true);
    // Leaves the hand at another place and at double size, so the path has to bring both its
    // position and its scale back.
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND, {Vec3{0, 300, 0}, 2.f});
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {kRestMoveRest});
    EXPECT_EQ(Hand().LocalScale(), Vec3::One());
    // Sent after the path, because SHOW_HAND_MOVE is expected to put the speed back to 1, as the
    // test with fewer than two keys checks.
    if (speed != 1) TutorialCanvas::DoCommand(TCommand::HAND_MOVE_SPEED, {speed});

    // At full speed a cycle is 25 + 23 + 50 = 98 frames; at half speed it is 49 + 47 + 98 = 194.
    // The move counts one frame less than its time because its last step already lands on B and
    // belongs to the rest there.
    const int restAtA = 1 + Frames(0.4 / speed);
    const int move = Frames(0.4 / speed) - 1;
    const int restAtB = 1 + Frames(0.8 / speed) + 1;
    // Two whole cycles plus half a rest at A. At full speed that is 2 * 98 + 12 = 208 frames,
    // enough to see the second jump back to A but not the move after it.
    const std::vector<Vec3> track = Track(2 * (restAtA + move + restAtB) + restAtA / 2);
    const std::vector<Stretch> stretches = Stretches(track);

    // Three stretches for each of two cycles and the start of a third. Fatal, as the code below
    // indexes up to stretches[6].
    ASSERT_EQ(stretches.size(), 7u);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        const Stretch* at = &stretches[static_cast<std::size_t>(3 * cycle)];
        EXPECT_EQ(at[0].where, 'A');
        EXPECT_EQ(at[0].frames, restAtA);
        EXPECT_EQ(at[1].where, '-');
        EXPECT_EQ(at[1].frames, move);
        EXPECT_EQ(at[2].where, 'B');
        EXPECT_EQ(at[2].frames, restAtB);
    }
    EXPECT_EQ(stretches[6].where, 'A');

    // The move goes straight at an even pace: halfway through its time, halfway there.
    const Vec3 halfway = track[static_cast<std::size_t>(stretches[0].frames + stretches[1].frames / 2)];
    EXPECT_TRUE(Near(halfway, (kA + kB) * 0.5f)) << halfway.x << ", " << halfway.y;
}

// The names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Speeds, HandMoveCycleTest,
                         testing::Values(CycleCase{"AtFullSpeed", 1.f}, CycleCase{"AtHalfSpeed", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialCanvasTest, FewerThanTwoKeysShowTheHandAtFullSpeedWithoutMovingIt) {
    TutorialCanvas::Enable(true);
    const Vec3 shown{10, 20, 0};
    // No keys and one key are both too few for a move. The single key lies at B, so a hand that
    // jumped to it would fail the position check.
    for (const std::vector<PosKey>& keys : {std::vector<PosKey>{}, std::vector<PosKey>{{0.5f, kB}}}) {
        SCOPED_TRACE(keys.size());
        TutorialCanvas::DoCommand(TCommand::HIDE_HAND);
        TutorialCanvas::DoCommand(TCommand::SHOW_HAND, {shown, 3.f});
        TutorialCanvas::DoCommand(TCommand::HAND_MOVE_SPEED, {0.5f});
        // Hidden directly rather than by a command, so that SHOW_HAND_MOVE itself has to make the
        // hand active again while scale 3 and speed 0.5 are still set.
        Hand().SetActive(false);

        TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {keys});
        Run(1);
        EXPECT_TRUE(Hand().ActiveSelf());
        EXPECT_EQ(Hand().LocalScale(), Vec3::One());
        EXPECT_TRUE(Near(Hand().WorldPosition(), shown));
        EXPECT_EQ(canvas->hand_speed_scale, 1.f);
        EXPECT_EQ(RunningSequences(), 0u);
    }
}

TEST_F(TutorialCanvasTest, ShowHandMovesTheHandButNotItsPathWhileANewPathReplacesTheOld) {
    TutorialCanvas::Enable(true);
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {kRestMoveRest});
    Run(0.5);  // on the way to B
    const Vec3 elsewhere{0, 400, 0};
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND, {elsewhere, 2.f});
    EXPECT_TRUE(Near(Hand().WorldPosition(), elsewhere));
    EXPECT_EQ(Hand().LocalScale(), (Vec3{2, 2, 2}));
    Frame();
    // One frame later the hand is back between the heights of A (40) and B (-60), far from the 400
    // it was just moved to.
    EXPECT_LT(Hand().WorldPosition().y, kA.y + 0.01f) << "the path goes on";
    EXPECT_GT(Hand().WorldPosition().y, kB.y - 0.01f);
    EXPECT_EQ(RunningSequences(), 1u);

    const Vec3 c{0, -300, 0};
    const Vec3 d{0, -500, 0};
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {std::vector<PosKey>{{0, c}, {0.2f, d}}});
    EXPECT_EQ(RunningSequences(), 1u);
    // The new path keeps x at 0, while the old one runs from -120 to 120. Sixty frames are watched
    // because the old path also crosses x = 0 for a moment and a single sample could miss it.
    for (const Vec3& position : Track(60)) EXPECT_EQ(position.x, 0.f) << "only on the new path";
}

struct StopCase {
    const char* name;
    TCommand command;
    bool hidesTopBar;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopHandMoveTest : public TutorialCanvasTest, public testing::WithParamInterface<StopCase> {};

// The top bar is shown first so that the two commands can be told apart: CLEAR_CANVAS hides it,
// HIDE_HAND leaves it up.
TEST_P(StopHandMoveTest, StopsTheMoveAndHides) {
    TutorialCanvas::Enable(true);
    TutorialCanvas::DoCommand(TCommand::SHOW_TOP_BAR, {std::string("提示")});
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND_MOVE, {kRestMoveRest});
    Run(0.5);

    TutorialCanvas::DoCommand(GetParam().command);
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_EQ(TopBar().ActiveSelf(), !GetParam().hidesTopBar);
    EXPECT_EQ(RunningSequences(), 0u);

    const Vec3 shown{50, 50, 0};
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND, {shown});
    // Longer than one cycle of 98 frames. A restarted path would be 22 frames into its second
    // cycle by then, resting at A instead of at the shown point.
    Run(2);
    EXPECT_TRUE(Near(Hand().WorldPosition(), shown)) << "showing the hand again does not restart the path";
}

INSTANTIATE_TEST_SUITE_P(Commands, StopHandMoveTest,
                         testing::Values(StopCase{"ClearCanvas", TCommand::CLEAR_CANVAS, true},
                                         StopCase{"HideHand", TCommand::HIDE_HAND, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialCanvasTest, TheTopBarSlidesInFromAboveEachTimeItIsShown) {
    TutorialCanvas::Enable(true);
    const std::string message = "请按正确顺序在文字上滑动！";
    // The bar is not hidden between the rounds, so the second one checks that showing a bar
    // already at rest starts the slide from above again.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        TutorialCanvas::DoCommand(TCommand::SHOW_TOP_BAR, {message});
        EXPECT_TRUE(TopBar().ActiveInHierarchy());
        EXPECT_EQ(canvas->lbl_top_bar->text(), message);
        const auto* bar = TopBar().GetComponent<engine::Sprite>();
        // y is the lower edge, so the whole bar is above the screen's top at 640.
        EXPECT_GE(bar->WorldRect().y, 640.f) << "starts above the screen";
        Run(0.5);
        EXPECT_LE(bar->WorldRect().y + bar->WorldRect().height, 600.f) << "rests clear of the top edge";
        EXPECT_GT(bar->WorldRect().y, 400.f);
    }
    TutorialCanvas::Reset();
    EXPECT_FALSE(TopBar().ActiveSelf());
}

// The `logged` text is a fragment to be found in a warning, naming either the command or the
// argument types received.
struct BadCommand {
    const char* name;
    TCommand command;
    Arguments arguments;
    const char* logged;
};
void PrintTo(const BadCommand& c, std::ostream* os) {
    *os << c.name;
}

class BadCommandTest : public TutorialCanvasTest, public testing::WithParamInterface<BadCommand> {};

// Valid commands first set a known position and speed, so a bad command that is applied in part
// shows up. ShowHandScaledByText, for one, carries a good position before its bad scale, and the
// hand must still not move to B.
TEST_P(BadCommandTest, IsLoggedAndChangesNothing) {
    const Vec3 shown{30, 30, 0};
    TutorialCanvas::Enable(true);
    TutorialCanvas::DoCommand(TCommand::SHOW_HAND, {shown});
    TutorialCanvas::DoCommand(TCommand::HAND_MOVE_SPEED, {0.7f});

    TutorialCanvas::DoCommand(GetParam().command, GetParam().arguments);
    Run(0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().logged));
    EXPECT_TRUE(Hand().ActiveSelf());
    EXPECT_TRUE(Near(Hand().WorldPosition(), shown));
    EXPECT_EQ(Hand().LocalScale(), Vec3::One());
    EXPECT_FALSE(TopBar().ActiveSelf());
    EXPECT_EQ(canvas->hand_speed_scale, 0.7f);
    EXPECT_EQ(RunningSequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadCommandTest,
    testing::Values(
        BadCommand{"ShowHandWithout", TCommand::SHOW_HAND, {}, "SHOW_HAND takes"},
        BadCommand{"ShowHandAtAFloat", TCommand::SHOW_HAND, {2.f}, "got (float)"},
        BadCommand{
            "ShowHandScaledByText", TCommand::SHOW_HAND, {kB, std::string("big")}, "got (position, text)"},
        BadCommand{"ShowHandTooMany", TCommand::SHOW_HAND, {kB, 2.f, 2.f}, "SHOW_HAND takes"},
        BadCommand{"ShowHandMoveToAPosition", TCommand::SHOW_HAND_MOVE, {kB}, "SHOW_HAND_MOVE takes"},
        BadCommand{"ShowTopBarWithout", TCommand::SHOW_TOP_BAR, {}, "SHOW_TOP_BAR takes"},
        BadCommand{"ShowTopBarOfAFloat", TCommand::SHOW_TOP_BAR, {1.f}, "SHOW_TOP_BAR takes"},
        BadCommand{"SpeedAsText", TCommand::HAND_MOVE_SPEED, {std::string("fast")}, "HAND_MOVE_SPEED takes"},
        BadCommand{"NegativeSpeed", TCommand::HAND_MOVE_SPEED, {-0.5f}, "HAND_MOVE_SPEED takes"},
        BadCommand{"ClearCanvasWithAnArgument", TCommand::CLEAR_CANVAS, {1.f}, "CLEAR_CANVAS takes"},
        BadCommand{"HideHandWithAnArgument", TCommand::HIDE_HAND, {std::string("now")}, "HIDE_HAND takes"},
        BadCommand{"UnknownCommand", static_cast<TCommand>(7), {}, "no command 7"}),
    [](const auto& info) { return std::string(info.param.name); });
