#include "engine/time/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/io/Log.h"

namespace engine {
namespace {

struct Pending {
    std::mutex mutex;
    std::vector<std::function<void()>> steps;
};

// Never destroyed: a thread may still post while the process shuts down.
Pending& Queue() {
    static auto* queue = new Pending;
    return *queue;
}

void RunLogged(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Log::Error("MainThreadQueue: a posted step stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("MainThreadQueue: a posted step stopped on an exception");
    }
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> step) {
    if (!step) return;
    Pending& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.steps.push_back(std::move(step));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> due;
    {
        Pending& queue = Queue();
        std::lock_guard lock(queue.mutex);
        due.swap(queue.steps);
    }
    // Run without the lock, so steps (and other threads) can post for the next drain.
    for (const auto& step : due) RunLogged(step);
}

void MainThreadQueue::ResetForTests() {
    Pending& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.steps.clear();
}

}  // namespace engine
