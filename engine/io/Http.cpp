/*
 * Starts GET requests and gives the caller a handle to poll. Start() makes one RequestState shared
 * by two owners: the PolledRequest that the caller keeps and the Transfer that goes to the worker.
 * The handle's methods only forward to that state, so the caller never touches the transfer
 * itself.
 */
#include "engine/io/Http.h"

#include <utility>

#include "engine/io/HttpRequestState.h"
#include "engine/io/HttpTransfer.h"
#include "engine/io/HttpWorker.h"

namespace engine {
namespace {

// What the caller holds. Letting go of it before the end cancels the request, so a screen that closes
// leaves no transfer (or partial file) behind.
class PolledRequest final : public HttpRequest {
public:
    explicit PolledRequest(std::shared_ptr<http::RequestState> state) : state_(std::move(state)) {}
    ~PolledRequest() override { state_->Cancel("dropped"); }

    bool IsDone() const override { return state_->IsDone(); }
    float Progress() const override { return state_->Progress(); }
    int Status() const override { return state_->Status(); }
    const std::string& Error() const override { return state_->Error(); }
    const std::string& Text() const override { return state_->Body(); }
    // Copies the whole body on every call, while Text() returns a reference that is good only as
    // long as the state lives.
    std::vector<std::uint8_t> Bytes() const override {
        const std::string& body = state_->Body();
        return {body.begin(), body.end()};
    }
    void Abort() override { state_->Cancel("aborted"); }

private:
    const std::shared_ptr<http::RequestState> state_;
};

std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                   std::shared_ptr<http::RequestState> state) {
    // Must come before the next line, which moves the state away. The transfer gets the state and
    // not the request; if it held the request, dropping the caller's last reference would not run
    // the destructor that cancels.
    auto request = std::make_shared<PolledRequest>(state);
    http::Worker::Instance().Submit(std::make_unique<http::Transfer>(url, options, std::move(state)));
    return request;
}

}  // namespace

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options) {
    return Start(url, options, std::make_shared<http::RequestState>());
}

std::shared_ptr<HttpRequest> Http::Download(const std::string& url, const std::filesystem::path& file,
                                            const HttpOptions& options) {
    return Start(url, options, std::make_shared<http::RequestState>(http::DownloadTarget(file)));
}

}  // namespace engine
