/*
 * Keeps one request's outcome behind a single lock. The worker opens the partial file, reports
 * progress and ends with Finish, while Cancel can end the request first. The change of done_ from
 * false to true happens once and freezes status_, error_ and body_. The progress value and the
 * cancel flag are relaxed atomics, so libcurl's callbacks read and write them without the lock.
 */
#include "engine/io/HttpRequestState.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/io/Log.h"

namespace engine::http {
namespace {

// Stands in for error_ and body_ until the request is done, since a returned reference needs a
// string that outlives the call.
const std::string kNothing;

}  // namespace

DownloadTarget::DownloadTarget(std::filesystem::path target) : file(std::move(target)), partial(file) {
    partial += ".part";
}

RequestState::RequestState(std::optional<DownloadTarget> target) : target_(std::move(target)) {}

bool RequestState::IsDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

float RequestState::Progress() const {
    // Every ending counts as 1, a failure or a cancel included.
    if (IsDone()) return 1;
    return progress_.load(std::memory_order_relaxed);
}

int RequestState::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

const std::string& RequestState::Error() const {
    std::lock_guard lock(mutex_);
    // The reference is used after the lock is released, which works only because nothing writes
    // error_ again once done_ is set.
    return done_ ? error_ : kNothing;
}

const std::string& RequestState::Body() const {
    std::lock_guard lock(mutex_);
    return done_ ? body_ : kNothing;
}

void RequestState::Cancel(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (done_) return;
    done_ = true;
    error_ = reason;
    cancelled_.store(true, std::memory_order_relaxed);
    DeleteFilesLocked();
}

std::FILE* RequestState::OpenPartialFile(std::string& error) {
    std::lock_guard lock(mutex_);
    // `error` stays untouched here, which is how Transfer::Begin tells a cancelled request from a
    // file that would not open.
    if (done_ || !target_) return nullptr;
    std::FILE* file = std::fopen(target_->partial.c_str(), "wb");
    if (!file)
        error = fmt::format("cannot write the file {}: {}", target_->partial.string(), std::strerror(errno));
    return file;
}

void RequestState::Finish(int status, std::string error, std::string body) {
    std::lock_guard lock(mutex_);
    if (done_) return;
    if (target_ && error.empty()) {
        // The move comes before done_ is set, so a download seen as done without an error is
        // already in place. A failed move fills `error`, and the step below then deletes the
        // files.
        std::error_code moveError;
        std::filesystem::rename(target_->partial, target_->file, moveError);
        if (moveError) {
            error = fmt::format("cannot move the download to {}: {}", target_->file.string(),
                                moveError.message());
            Log::Warning("HTTP download failed: {}", error);
        }
    }
    if (target_ && !error.empty()) DeleteFilesLocked();
    done_ = true;
    status_ = status;
    error_ = std::move(error);
    body_ = std::move(body);
}

// A file that is not there is no failure: most requests end before creating one.
void RequestState::DeleteFilesLocked() const {
    // The caller holds mutex_; locking it again here would lock a std::mutex twice on one thread.
    if (!target_) return;
    for (const std::filesystem::path& file : {target_->partial, target_->file}) {
        std::error_code error;
        if (!std::filesystem::remove(file, error) && error)
            Log::Warning("Cannot delete the unfinished download {}: {}", file.string(), error.message());
    }
}

}  // namespace engine::http
