/*
 * Drives coroutine sequences by hand with a Clock and a Sequencer, without a scene. Small
 * sequences record their progress in a list, and Frame moves time on so that each test can check
 * which waits have ended. The tests cover the kinds of wait, time scaling, stopping by id or by
 * owner, and a step that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/time/Sequencer.h"

using namespace engine;

namespace {

struct SequencerTest : testing::Test {
    Clock clock;
    // Declared after the clock because it is constructed from it, and members are initialised in
    // declaration order.
    Sequencer sequencer{clock};
    std::vector<std::string> steps;
    // Only its address is used, as the key that groups sequences; the value plays no part.
    const int owner = 0;

    // One frame as the scene runs it: advance, tick, end of frame.
    void Frame(double dt = 0.1) {
        // The clock must move first: a tick within an unchanged frame resumes nothing.
        clock.Advance(dt);
        sequencer.Tick();
        sequencer.TickEndOfFrame();
    }
};

// The sequence holds a reference to the list, not a copy, so the list must outlive it.
Sequence Waits(std::vector<std::string>& steps) {
    steps.push_back("start");
    co_await WaitSeconds{0.25};
    steps.push_back("after 0.25 s");
    co_await NextFrame{};
    steps.push_back("next frame");
    co_await EndOfFrame{};
    steps.push_back("end of frame");
}

Sequence WaitFor(std::vector<std::string>& steps, const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    steps.push_back("condition held");
}

Sequence Delayed(std::vector<std::string>& steps, double seconds) {
    co_await WaitSeconds{seconds};
    steps.push_back("ran");
}

Sequence StopsItself(Sequencer& sequencer, const void* owner, std::vector<std::string>& steps) {
    co_await NextFrame{};
    steps.push_back("before stop");
    // Stops the sequence that is making this call. The current step still runs to its next wait,
    // but is never resumed from there.
    sequencer.StopOwnedBy(owner);
    co_await NextFrame{};
    steps.push_back("after stop");
}

Sequence Throws() {
    co_await NextFrame{};
    throw std::runtime_error("broken step");
}

}  // namespace

TEST_F(SequencerTest, RunsAtOnceUpToTheFirstWaitThenFollowsEachWait) {
    sequencer.Start(&owner, Waits(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(steps.size(), 1u) << "0.2 s of 0.25 s have passed";
    // The third frame reaches 0.3 s, past the 0.25 s asked for.
    Frame(0.1);
    EXPECT_EQ(steps.back(), "after 0.25 s");
    // One frame covers two waits: Tick resumes after NextFrame, then TickEndOfFrame resumes after
    // EndOfFrame.
    Frame(0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "after 0.25 s", "next frame", "end of frame"}))
        << "end of frame resumes in the same frame as the step that asked for it";
    EXPECT_EQ(sequencer.Count(), 0u);
}

TEST_F(SequencerTest, ZeroSecondsWaitsForTheNextFrameAndTimeScaleStretchesWaits) {
    sequencer.Start(&owner, Delayed(steps, 0));
    sequencer.Tick();
    EXPECT_TRUE(steps.empty()) << "a tick within the same frame must not resume it";
    Frame();
    EXPECT_EQ(steps.size(), 1u);

    steps.clear();
    clock.timeScale = 0.5;
    sequencer.Start(&owner, Delayed(steps, 1.0));
    // Each frame adds 0.1 * 0.5 = 0.05 s of game time, so 19 frames give 0.95 s. The wait is
    // nominally over at frame 20, and a 21st leaves room for rounding in the sum.
    for (int i = 0; i < 19; ++i) Frame(0.1);
    EXPECT_TRUE(steps.empty()) << "1.9 s of real time is 0.95 s of game time";
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(SequencerTest, WaitUntilChecksOnceAFrame) {
    bool flag = true;
    sequencer.Start(&owner, WaitFor(steps, flag));
    EXPECT_TRUE(steps.empty()) << "checked from the next frame on, even when already true";
    // Cleared before the first frame, so a sequence that had looked at the flag on starting would
    // already have run.
    flag = false;
    Frame();
    EXPECT_TRUE(steps.empty());
    flag = true;
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"condition held"}));
}

TEST_F(SequencerTest, StoppedSequencesRunNoFurtherStep) {
    const int other = 1;
    const SequenceId one = sequencer.Start(&owner, Delayed(steps, 0.1));
    sequencer.Start(&owner, Delayed(steps, 0.1));
    sequencer.Start(&other, Delayed(steps, 0.1));
    sequencer.Stop(one);
    EXPECT_FALSE(sequencer.IsRunning(one));
    // Stopping by id leaves the owner's second sequence running.
    EXPECT_EQ(sequencer.CountOwnedBy(&owner), 1u);
    sequencer.StopOwnedBy(&owner);
    Frame();
    EXPECT_EQ(steps.size(), 1u) << "only the other owner's sequence runs";
}

TEST_F(SequencerTest, ASequenceThatStopsItsOwnerFinishesItsStepAndNoMore) {
    sequencer.Start(&owner, StopsItself(sequencer, &owner, steps));
    Frame();
    // This second frame would record "after stop" if the sequence were still alive.
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"before stop"}));
    EXPECT_EQ(sequencer.Count(), 0u);
}

TEST_F(SequencerTest, AStepThatThrowsEndsItsSequenceWithAnError) {
    LogCapture log;
    sequencer.Start(&owner, Throws());
    // Its 0.05 s wait ends within the same 0.1 s frame in which the first sequence throws, so both
    // are finished after one frame.
    sequencer.Start(&owner, Delayed(steps, 0.05));
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken step"));
    EXPECT_EQ(steps.size(), 1u) << "the other sequence still runs";
    EXPECT_EQ(sequencer.Count(), 0u);
}
