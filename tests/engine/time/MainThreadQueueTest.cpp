/*
 * Posts steps to the static MainThreadQueue and checks when, where and in what order Drain runs
 * them. The queue is shared by all the tests, and the steps capture test locals by reference, so
 * each test drains everything it posted before it returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/LogCapture.h"
#include "engine/time/MainThreadQueue.h"

using engine::MainThreadQueue;

TEST(MainThreadQueueTest, DrainRunsWhatWasPostedInPostingOrderOnce) {
    std::vector<std::string> ran;
    MainThreadQueue::Post([&] { ran.push_back("first"); });
    MainThreadQueue::Post([&] { ran.push_back("second"); });
    MainThreadQueue::Post({});  // nothing to run: dropped
    MainThreadQueue::Post([&] { ran.push_back("third"); });
    EXPECT_TRUE(ran.empty()) << "posting runs nothing";
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    // A second drain finds nothing, which shows that steps are removed once run.
    MainThreadQueue::Drain();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(MainThreadQueueTest, StepPostedWhileDrainingWaitsForTheNextDrain) {
    std::vector<std::string> ran;
    MainThreadQueue::Post([&] {
        ran.push_back("outer");
        // Posted from inside a running step, so it joins the following drain. Otherwise a step
        // that keeps posting itself could hold one drain forever.
        MainThreadQueue::Post([&] { ran.push_back("posted by outer"); });
    });
    MainThreadQueue::Post([&] { ran.push_back("after outer"); });
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "after outer"}));
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "after outer", "posted by outer"}));
}

// Threads post while the main thread keeps draining; every step runs once, on the main thread, and each
// thread's steps in the order it posted them.
TEST(MainThreadQueueTest, StepsPostedFromOtherThreadsRunOnTheDrainingThreadInTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Sized up front, with one list per poster. The lists are filled only by the steps, which run
    // on the draining thread, so they need no lock.
    std::vector<std::vector<int>> ran(kThreads);
    int offMainThread = 0;
    {
        // Each jthread joins when this vector is destroyed at the end of the block, so no post can
        // arrive after the final drain.
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t) {
            posters.emplace_back([&, t] {
                for (int step = 0; step < kSteps; ++step)
                    MainThreadQueue::Post([&, t, step] {
                        // The copies of t and step are needed because the step may run after the
                        // posting loop has moved on or its thread has ended.
                        ran[t].push_back(step);
                        if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    });
            });
        }
        // These drains can overlap with the posting. Whatever they miss of the 4 * 200 = 800 steps
        // is left for the drain after the block.
        for (int i = 0; i < 100; ++i) MainThreadQueue::Drain();
    }
    MainThreadQueue::Drain();

    std::vector<int> inOrder(kSteps);
    for (int step = 0; step < kSteps; ++step) inOrder[step] = step;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ran[t], inOrder) << "thread " << t;
    EXPECT_EQ(offMainThread, 0);
}

TEST(MainThreadQueueTest, AThrowingStepIsLoggedAndTheRestStillRun) {
    engine::LogCapture log;
    std::vector<std::string> ran;
    MainThreadQueue::Post([] { throw std::runtime_error("no scene"); });
    MainThreadQueue::Post([&] { ran.push_back("after"); });
    MainThreadQueue::Drain();
    // The exception doesn't leave Drain: it is logged, and the step behind it still runs.
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "MainThreadQueue: a posted step stopped on an exception: no scene"));
}
