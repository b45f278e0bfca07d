#include "engine/worker/WorkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Holds the worker inside a job until released, so the tests decide what it has and has not started.
class Gate {
public:
    std::function<void()> Job() {
        return [this] {
            entered_.set_value();
            opened_.wait();
        };
    }
    void WaitUntilEntered() { hasEntered_.wait(); }
    void Open() { open_.set_value(); }

private:
    std::promise<void> entered_;
    std::shared_future<void> hasEntered_ = entered_.get_future().share();
    std::promise<void> open_;
    std::shared_future<void> opened_ = open_.get_future().share();
};

TEST(WorkQueueTest, AJobAskedForBeforeTheWorkerReachesItRunsInTheWaitingThread) {
    WorkQueue queue;
    Gate gate;
    const auto busy = queue.Post(gate.Job());
    gate.WaitUntilEntered();

    std::thread::id ranOn;
    const auto asked = queue.Post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_FALSE(queue.Done(asked));
    EXPECT_TRUE(queue.Wait(asked));  // does not wait for the busy worker
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(queue.Done(asked));
    EXPECT_FALSE(queue.Done(busy));

    gate.Open();
    EXPECT_TRUE(queue.Wait(busy));  // already running: waits for the worker to end it
    EXPECT_EQ(queue.Outstanding(), 0u);
}

TEST(WorkQueueTest, TheWorkerRunsJobsInOrderOffTheCallingThread) {
    WorkQueue queue;
    std::vector<int> order;  // written by the worker only, read after the last Wait
    std::atomic<bool> offThread = true;
    std::vector<WorkQueue::Handle> tickets;
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 20; ++i)
        tickets.push_back(queue.Post([&, i] {
            order.push_back(i);
            if (std::this_thread::get_id() == caller) offThread = false;
        }));
    // The last one is waited for only once the worker has ended the others, so it too runs there.
    while (queue.Outstanding() > 0) std::this_thread::yield();
    for (const auto& ticket : tickets) EXPECT_TRUE(queue.Wait(ticket));
    EXPECT_TRUE(offThread);
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(order, expected);
}

TEST(WorkQueueTest, CancelledJobsNeverRunAndWaitingForThemReturnsAtOnce) {
    WorkQueue queue;
    Gate gate;
    const auto busy = queue.Post(gate.Job());
    gate.WaitUntilEntered();
    std::atomic<int> ran = 0;
    const auto one = queue.Post([&] { ++ran; });
    const auto two = queue.Post([&] { ++ran; });
    const auto three = queue.Post([&] { ++ran; });
    EXPECT_TRUE(queue.Cancel(one));
    EXPECT_FALSE(queue.Cancel(busy)) << "a running job cannot be taken back";
    EXPECT_FALSE(queue.Wait(one));

    // Opens once CancelAll has dropped the two waiting jobs and waits for the busy one.
    std::thread opener([&] {
        while (queue.Outstanding() > 1) std::this_thread::yield();
        gate.Open();
    });
    queue.CancelAll();  // waits for the busy job
    opener.join();
    EXPECT_TRUE(queue.Done(busy));
    EXPECT_FALSE(queue.Wait(two));
    EXPECT_FALSE(queue.Wait(three));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.Outstanding(), 0u);
}

TEST(WorkQueueTest, WithoutAThreadJobsRunOnlyWhenWaitedFor) {
    WorkQueue queue(false);
    int ran = 0;
    const auto first = queue.Post([&] { ran += 1; });
    const auto second = queue.Post([&] { ran += 10; });
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(queue.Wait(second));
    EXPECT_EQ(ran, 10);
    EXPECT_FALSE(queue.Done(first));
    EXPECT_EQ(queue.Outstanding(), 1u);
}

TEST(WorkQueueTest, DestroyingTheQueueDropsWhatWaitsAndEndsTheRunningJob) {
    std::atomic<int> ran = 0;
    Gate gate;
    std::thread opener;
    {
        WorkQueue queue;
        queue.Post(gate.Job());
        gate.WaitUntilEntered();
        for (int i = 0; i < 5; ++i) queue.Post([&] { ++ran; });
        opener = std::thread([&] {
            while (queue.Outstanding() > 1) std::this_thread::yield();
            gate.Open();
        });
    }
    opener.join();
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace engine
