#pragma once
// WorkQueue: jobs run in order on one background thread, each of which can be waited for or run at once.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

// A job asked for before the worker reached it is taken out of the line and run by whoever waits for it,
// so waiting never costs more than the job itself. Where there are no threads (the browser build), jobs
// run only when waited for. The queue's own calls are safe from any thread; what a job touches is the
// job's business. Destroying the queue drops the jobs not started and waits for the running one.
class WorkQueue {
public:
    class Ticket;
    using Handle = std::shared_ptr<Ticket>;

    // Without a thread, or where there are none, jobs run only when waited for.
    explicit WorkQueue(bool threaded = true);
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;
    ~WorkQueue();

    Handle Post(std::function<void()> job);
    // Whether the job has run to its end.
    bool Done(const Handle& ticket) const;
    // Runs the job here if no thread has started it, else waits for it to end. False when it was
    // cancelled and never ran.
    bool Wait(const Handle& ticket);
    // Drops the job if it has not started; false when it has.
    bool Cancel(const Handle& ticket);
    // Drops every job not started yet and waits for the running one.
    void CancelAll();
    // Jobs posted and not yet ended or cancelled.
    std::size_t Outstanding() const;

private:
    void Run();
    // Runs a ticket already taken out of the line, with the lock held on entry and on return.
    void RunOutOfLine(std::unique_lock<std::mutex>& lock, const Handle& ticket);

    mutable std::mutex mutex_;
    std::condition_variable wake_;   // a job was posted, or the queue is closing
    std::condition_variable ended_;  // a job ended
    std::deque<Handle> line_;
    std::size_t outstanding_ = 0;
    std::size_t running_ = 0;
    bool closing_ = false;
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace engine
