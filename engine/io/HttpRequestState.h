#pragma once
// HttpRequestState: the outcome of one request, shared by the main thread (which polls and cancels it)
// and the worker (which fills it in).

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace engine::http {

// A download is written to `partial` and renamed to `file` once complete, so that a run killed half-way
// never leaves a file that looks whole.
struct DownloadTarget {
    explicit DownloadTarget(std::filesystem::path target);
    std::filesystem::path file;
    std::filesystem::path partial;
};

// Whichever comes first, Cancel or Finish, decides the outcome; the other is then ignored. Both take the
// lock, and so does every step that touches the download's files, so a cancelled download's files are
// gone when Cancel returns and the worker never writes them back.
class RequestState {
public:
    explicit RequestState(std::optional<DownloadTarget> target = std::nullopt);

    // Main thread. Error and Body are empty until done and never change afterwards.
    bool IsDone() const;
    float Progress() const;
    int Status() const;
    const std::string& Error() const;
    const std::string& Body() const;
    // Ends a running request as failed with `reason`, deleting the download's files.
    void Cancel(const std::string& reason);

    // Any thread: set at construction and never changed.
    const DownloadTarget* Target() const { return target_ ? &*target_ : nullptr; }

    // Worker. Cheap enough for libcurl's callbacks.
    bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void SetProgress(float fraction) { progress_.store(fraction, std::memory_order_relaxed); }
    // The partial file, opened for writing; nullptr when cancelled already or when it cannot be opened
    // (`error` says why).
    std::FILE* OpenPartialFile(std::string& error);
    // Publishes the outcome. A download's partial file, closed by then, is moved into place on success and
    // deleted with any old file otherwise.
    void Finish(int status, std::string error, std::string body);

private:
    void DeleteFilesLocked() const;

    mutable std::mutex mutex_;
    bool done_ = false;
    int status_ = 0;
    std::string error_;
    std::string body_;
    std::atomic<bool> cancelled_{false};
    std::atomic<float> progress_{0};
    const std::optional<DownloadTarget> target_;
};

}  // namespace engine::http
