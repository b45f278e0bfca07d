#pragma once
// HttpTransfer: one request's libcurl easy handle and the callbacks that feed its RequestState.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "engine/io/Http.h"
#include "engine/io/HttpRequestState.h"

namespace engine::http {

// Made on the main thread and handed to the worker; from Begin on it is used on the worker only, so the
// easy handle never crosses threads.
class Transfer {
public:
    // The body goes to the state's download target when it has one, into memory otherwise.
    Transfer(std::string url, const HttpOptions& options, std::shared_ptr<RequestState> state);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The configured easy handle; nullptr when the request ended before it could start (cancelled, or its
    // file cannot be opened), with the outcome already in the state.
    CURL* Begin();
    // Publishes how the transfer ended, as libcurl reports it.
    void Conclude(CURLcode result);
    // Ends the request without running it, logging why.
    void Fail(std::string error);
    // Ends the request as if the game had aborted it.
    void Cancel(const std::string& reason) { state_->Cancel(reason); }
    bool IsCancelled() const { return state_->IsCancelled(); }
    CURL* Handle() const { return easy_; }

private:
    static std::size_t WriteToMemory(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* self);
    static int ReportProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    void Configure();
    std::string DescribeOutcome(CURLcode result, int status) const;
    bool CloseFile();

    const std::string url_;
    const HttpOptions options_;
    const std::shared_ptr<RequestState> state_;
    CURL* easy_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string body_;
    // Set by a callback that stopped the transfer, in place of libcurl's own code.
    std::string callbackFailure_;
    char curlDetail_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::http
