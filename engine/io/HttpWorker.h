#pragma once
// HttpWorker: the one thread that runs every transfer, on a libcurl multi handle.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/io/HttpTransfer.h"

namespace engine::http {

// Created with the first request and stopped at exit: the thread is joined, transfers still running are
// cancelled (their partial files deleted) and libcurl is cleaned up.
class Worker {
public:
    static Worker& Instance();

    // Main thread. The transfer starts at the worker's next turn, which this brings forward.
    void Submit(std::unique_ptr<Transfer> transfer);

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    Worker();
    ~Worker();

    void Run();
    void StartSubmitted();
    void DropCancelled();
    void ConcludeFinished();
    using Running = std::vector<std::unique_ptr<Transfer>>;
    Running::iterator Remove(Running::iterator transfer);

    CURLM* const multi_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> submitted_;  // guarded by mutex_
    std::atomic<bool> stopping_{false};
    Running running_;  // worker thread only, until it is joined
    std::thread thread_;
};

}  // namespace engine::http
