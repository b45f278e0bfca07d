#include "engine/io/HttpWorker.h"

#include <algorithm>
#include <utility>

#include "engine/io/CurlLibrary.h"
#include "engine/io/Log.h"

namespace engine::http {
namespace {

// How long the worker sleeps when nothing happens; it bounds how late it notices a cancelled transfer
// that receives no data.
constexpr int kPollMilliseconds = 100;

// Loads libcurl: the first request pays for it, not the start of the game.
CURLM* StartLibcurl() {
    const CurlApi* curl = Curl();
    if (!curl) return nullptr;
    if (curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("HTTP: libcurl cannot be initialised; every request will fail");
        return nullptr;
    }
    CURLM* multi = curl->multi_init();
    if (!multi) Log::Error("HTTP: libcurl cannot create its transfer set; every request will fail");
    return multi;
}

}  // namespace

Worker& Worker::Instance() {
    static Worker worker;
    return worker;
}

Worker::Worker() : multi_(StartLibcurl()) {
    // Started in the body, when the members that Run uses have been constructed.
    if (multi_) thread_ = std::thread([this] { Run(); });
}

Worker::~Worker() {
    if (!multi_) return;
    stopping_ = true;
    Curl()->multi_wakeup(multi_);
    thread_.join();
    // Nobody is left to poll these; cancelling deletes any partial download.
    for (auto& transfer : submitted_) transfer->Cancel("the game is closing");
    while (!running_.empty()) {
        running_.back()->Cancel("the game is closing");
        Remove(running_.end() - 1);
    }
    Curl()->multi_cleanup(multi_);
    Curl()->global_cleanup();
}

void Worker::Submit(std::unique_ptr<Transfer> transfer) {
    if (!multi_) {
        transfer->Fail("the network layer is not available");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        submitted_.push_back(std::move(transfer));
    }
    Curl()->multi_wakeup(multi_);
}

void Worker::Run() {
    while (!stopping_) {
        StartSubmitted();
        DropCancelled();
        int stillRunning = 0;
        Curl()->multi_perform(multi_, &stillRunning);
        ConcludeFinished();
        Curl()->multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

void Worker::StartSubmitted() {
    std::vector<std::unique_ptr<Transfer>> starting;
    {
        std::lock_guard lock(mutex_);
        starting.swap(submitted_);
    }
    for (auto& transfer : starting) {
        CURL* easy = transfer->Begin();
        if (!easy) continue;
        if (Curl()->multi_add_handle(multi_, easy) != CURLM_OK) {
            transfer->Fail("cannot start the request");
            continue;
        }
        running_.push_back(std::move(transfer));
    }
}

// Abort and a dropped request only mark the state; the transfer itself ends here.
void Worker::DropCancelled() {
    for (auto transfer = running_.begin(); transfer != running_.end();) {
        if ((*transfer)->IsCancelled())
            transfer = Remove(transfer);
        else
            ++transfer;
    }
}

void Worker::ConcludeFinished() {
    int queued = 0;
    while (CURLMsg* message = Curl()->multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal, so read it first.
        CURL* const easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto transfer = std::find_if(running_.begin(), running_.end(),
                                           [easy](const auto& running) { return running->Handle() == easy; });
        if (transfer == running_.end()) continue;
        (*transfer)->Conclude(result);
        Remove(transfer);
    }
}

Worker::Running::iterator Worker::Remove(Running::iterator transfer) {
    Curl()->multi_remove_handle(multi_, (*transfer)->Handle());
    return running_.erase(transfer);
}

}  // namespace engine::http
