/*
 * Carries one request through libcurl, from an unopened handle to a published outcome. Begin opens
 * the download's file if there is one, then creates and configures the handle; while the transfer
 * runs, libcurl calls the static callbacks with this object as their context. A callback stops the
 * transfer through its return value, leaving its reason in callbackFailure_ unless the cause was a
 * cancel. Conclude then turns libcurl's result, that reason and the HTTP status into one error
 * text, empty on success, and passes it to RequestState::Finish.
 */
#include "engine/io/HttpTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/io/CurlLibrary.h"
#include "engine/io/HttpFailure.h"
#include "engine/io/Log.h"

namespace engine::http {
namespace {

constexpr long kMaxRedirects = 5;
// Addresses come from servers and settings files; anything but the web (file://, for one) is refused,
// on redirects as well.
constexpr const char* kWebProtocols = "http,https";
// Adjacent literals are joined at compile time, so TALLYFERN_VERSION has to be a string literal.
constexpr const char* kUserAgent = "tallyfern/" TALLYFERN_VERSION;
// No request the game makes should wait longer; it also keeps odd settings inside libcurl's range.
constexpr double kLongestWaitSeconds = 24 * 3600;

double Bounded(double seconds) {
    return seconds > 0 ? std::min(seconds, kLongestWaitSeconds) : 0;  // NaN and negatives mean none
}

// 1.5 seconds gives 1500. The longest wait gives 86,400,000, which fits even a 32-bit long.
long Milliseconds(double seconds) {
    return std::lround(Bounded(seconds) * 1000);
}

// Rounds up, so 2.3 gives 3. Zero, negatives and NaN give 1, because libcurl takes a low-speed
// time of 0 as no check at all.
long WholeSecondsAtLeastOne(double seconds) {
    return std::max(1L, static_cast<long>(std::ceil(Bounded(seconds))));
}

}  // namespace

Transfer::Transfer(std::string url, const HttpOptions& options, std::shared_ptr<RequestState> state)
    : url_(std::move(url)), options_(options), state_(std::move(state)) {}

Transfer::~Transfer() {
    // A handle that was running has left the multi handle by now: Worker::Remove detaches it
    // before erasing the transfer. file_ is still open only when Conclude did not close it, as
    // after a cancel.
    if (easy_) Curl()->easy_cleanup(easy_);
    if (file_) std::fclose(file_);
}

CURL* Transfer::Begin() {
    if (state_->IsCancelled()) return nullptr;
    // The file comes before the handle because Configure picks the write callback by whether file_
    // is set.
    if (state_->Target()) {
        std::string error;
        file_ = state_->OpenPartialFile(error);
        if (!file_) {
            if (!error.empty()) Fail(std::move(error));
            return nullptr;
        }
    }
    easy_ = Curl()->easy_init();
    if (!easy_) {
        Fail("cannot start the request");
        return nullptr;
    }
    Configure();
    return easy_;
}

void Transfer::Configure() {
    const CurlApi& curl = *Curl();  // loaded: it made the handle
    curl.easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    // libcurl keeps this pointer, and `this` further down, without copying what they point to. The
    // object must therefore stay at one address for as long as the handle lives.
    curl.easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlDetail_);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl.easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent);
    curl.easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl.easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl.easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);

    curl.easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeoutSeconds));
    // A total timeout replaces the stall check. Without one, a transfer may take as long as it
    // likes, provided it does not stay below one byte per second for the stall time.
    if (Bounded(options_.totalTimeoutSeconds) > 0) {
        curl.easy_setopt(easy_, CURLOPT_TIMEOUT_MS, Milliseconds(options_.totalTimeoutSeconds));
    } else {
        curl.easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl.easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, WholeSecondsAtLeastOne(options_.stallTimeoutSeconds));
    }

    curl.easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::ReportProgress);
    curl.easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl.easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (file_) {
        curl.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::WriteToFile);
    } else {
        curl.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::WriteToMemory);
        // Refuses a reply that announces its size up front; the write callback catches the others.
        const auto cap = static_cast<curl_off_t>(
            std::min<std::size_t>(options_.maxBodyBytes, std::numeric_limits<curl_off_t>::max()));
        curl.easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, cap);
    }
}

void Transfer::Conclude(CURLcode result) {
    if (state_->IsCancelled()) return;  // whoever cancelled has the outcome already
    long status = 0;
    Curl()->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // Closing writes out what stdio still buffers, so a full disk may show up only here, and it
    // must precede the rename in Finish. CloseFile stands before the callbackFailure_ test so that
    // the file is closed even when a callback has already failed, whose reason is then kept.
    if (file_ && !CloseFile() && callbackFailure_.empty())
        callbackFailure_ = fmt::format("cannot write the file {}: {}", state_->Target()->partial.string(),
                                       std::strerror(errno));
    std::string error = DescribeOutcome(result, static_cast<int>(status));
    if (error.empty()) {
        state_->Finish(static_cast<int>(status), {}, std::move(body_));
        return;
    }
    // When a callback stopped the transfer, libcurl's own text would only report the stop, so it
    // is left out.
    const std::string detail =
        callbackFailure_.empty() && curlDetail_[0] ? fmt::format(" ({})", curlDetail_) : "";
    Log::Warning("HTTP request for {} failed: {}{}", url_, error, detail);
    state_->Finish(static_cast<int>(status), std::move(error), {});  // part of a body is no body
}

void Transfer::Fail(std::string error) {
    Log::Warning("HTTP request for {} failed: {}", url_, error);
    state_->Finish(0, std::move(error), {});
}

std::string Transfer::DescribeOutcome(CURLcode result, int status) const {
    // Comes first because libcurl reports a stopping callback merely as a write error.
    if (!callbackFailure_.empty()) return callbackFailure_;
    if (result != CURLE_OK) {
        // The connect time stays 0 until a connection is made, which gives the failure text its
        // `connected` fact.
        curl_off_t connectMicroseconds = 0;
        Curl()->easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connectMicroseconds);
        return DescribeFailure(result, {url_, options_, connectMicroseconds > 0});
    }
    // Only a download fails on its status: a 404 page must not be saved as the file. A request
    // into memory succeeds with a 404, and its caller reads Status and Body.
    if (state_->Target() && (status < 200 || status >= 300)) return DescribeRefusedDownload(url_, status);
    return {};
}

bool Transfer::CloseFile() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
}

std::size_t Transfer::WriteToMemory(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    if (transfer.IsCancelled()) return 0;
    // body_ never exceeds the cap, so the subtraction cannot wrap, whereas adding the sizes could.
    // With a cap of 100 and 90 bytes held, 10 more fit and 11 are refused.
    if (bytes > transfer.options_.maxBodyBytes - transfer.body_.size()) {
        transfer.callbackFailure_ = DescribeTooLarge(transfer.url_, transfer.options_.maxBodyBytes);
        return 0;
    }
    transfer.body_.append(data, bytes);
    return bytes;
}

std::size_t Transfer::WriteToFile(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    if (transfer.IsCancelled()) return 0;
    if (std::fwrite(data, 1, bytes, transfer.file_) != bytes) {
        transfer.callbackFailure_ =
            fmt::format("cannot write the file {}: {}", transfer.state_->Target()->partial.string(),
                        std::strerror(errno));
        return 0;
    }
    return bytes;
}

// Returning non-zero makes libcurl stop the transfer, so a cancel takes effect while data flows.
int Transfer::ReportProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(self);
    // The total is 0 while the size is unknown, and progress then keeps its last value. 50 of 200
    // bytes gives 0.25.
    if (total > 0)
        transfer.state_->SetProgress(
            std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f));
    return transfer.IsCancelled() ? 1 : 0;
}

}  // namespace engine::http
