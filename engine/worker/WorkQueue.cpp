/*
 * Runs posted jobs in order on a worker thread, or on the thread that waits for them. One mutex
 * guards the line, the counters and each ticket's state, and a ticket leaves the line under the
 * same lock that changes its state or hands it to RunOutOfLine, so no job runs twice. Jobs
 * themselves run with the mutex released.
 */
#include "engine/worker/WorkQueue.h"

#include <algorithm>
#include <utility>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

class WorkQueue::Ticket {
public:
    enum class State { Queued, Running, Done, Cancelled };

    explicit Ticket(std::function<void()> job) : job(std::move(job)) {}

    std::function<void()> job;
    State state = State::Queued;
};

WorkQueue::WorkQueue(bool threaded) {
    if (threaded && kThreads) thread_ = std::thread([this] { Run(); });
}

WorkQueue::~WorkQueue() {
    CancelAll();
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        closing_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

WorkQueue::Handle WorkQueue::Post(std::function<void()> job) {
    auto ticket = std::make_shared<Ticket>(std::move(job));
    {
        const std::lock_guard lock(mutex_);
        line_.push_back(ticket);
        ++outstanding_;
    }
    wake_.notify_one();
    return ticket;
}

bool WorkQueue::Done(const Handle& ticket) const {
    const std::lock_guard lock(mutex_);
    return ticket->state == Ticket::State::Done;
}

bool WorkQueue::Wait(const Handle& ticket) {
    std::unique_lock lock(mutex_);
    if (ticket->state == Ticket::State::Queued) {
        // Taken out of the line.
        line_.erase(std::find(line_.begin(), line_.end(), ticket));
        // The job runs on the calling thread, ahead of those posted before it.
        RunOutOfLine(lock, ticket);
        return true;
    }
    ended_.wait(lock, [&] { return ticket->state != Ticket::State::Running; });
    return ticket->state == Ticket::State::Done;
}

bool WorkQueue::Cancel(const Handle& ticket) {
    const std::lock_guard lock(mutex_);
    if (ticket->state != Ticket::State::Queued) return ticket->state == Ticket::State::Cancelled;
    line_.erase(std::find(line_.begin(), line_.end(), ticket));
    ticket->state = Ticket::State::Cancelled;
    // Frees what the job captured even while the caller still holds the handle.
    ticket->job = nullptr;
    --outstanding_;
    return true;
}

void WorkQueue::CancelAll() {
    std::unique_lock lock(mutex_);
    for (const Handle& ticket : line_) {
        if (ticket->state != Ticket::State::Queued) continue;
        ticket->state = Ticket::State::Cancelled;
        ticket->job = nullptr;
        --outstanding_;
    }
    line_.clear();
    // Counts jobs run inside Wait on other threads too. A job must not call this on its own queue:
    // it would wait for itself.
    ended_.wait(lock, [&] { return running_ == 0; });
}

std::size_t WorkQueue::Outstanding() const {
    const std::lock_guard lock(mutex_);
    return outstanding_;
}

void WorkQueue::RunOutOfLine(std::unique_lock<std::mutex>& lock, const Handle& ticket) {
    ticket->state = Ticket::State::Running;
    ++running_;
    // Unlocked so that other threads can post, cancel or query while the job runs.
    lock.unlock();
    ticket->job();
    lock.lock();
    ticket->state = Ticket::State::Done;
    ticket->job = nullptr;
    --running_;
    --outstanding_;
    ended_.notify_all();
}

void WorkQueue::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return closing_ || !line_.empty(); });
        if (closing_) return;
        // This handle keeps the ticket alive through the run, even if the poster dropped its own.
        const Handle ticket = std::move(line_.front());
        line_.pop_front();
        RunOutOfLine(lock, ticket);
    }
}

}  // namespace engine
