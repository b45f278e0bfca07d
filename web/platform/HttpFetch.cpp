// engine::Http in the browser: each request is a fetch() on the page (web/library.js), which calls back
// on the main thread between frames and fills in the same RequestState the desktop's worker fills in.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/io/Http.h"
#include "engine/io/HttpAddress.h"
#include "engine/io/HttpRequestState.h"

extern "C" {
// web/library.js
int tallyfern_http_start(const char* url, double maxBodyBytes, double totalMs, double connectMs,
                         double stallMs, int handle);
void tallyfern_http_abort(int id);
}

namespace engine {
namespace {

// The state is held weakly, so a transfer still listed does not keep a dropped request's state
// alive.
struct Transfer {
    std::weak_ptr<http::RequestState> state;
    std::string url;
    int id;  // the page's fetch
};

// Transfers still under way, by handle. Both Stop and tallyfern_http_finished take the entry out,
// so whichever comes first settles the transfer and a later callback from the page finds nothing.
std::map<int, Transfer>& Transfers() {
    static std::map<int, Transfer> transfers;
    return transfers;
}

// A finished download is written whole to the partial file, then moved into place by Finish.
std::string WriteDownload(http::RequestState& state, const char* body, std::size_t length) {
    std::string error;
    std::FILE* file = state.OpenPartialFile(error);
    if (!file) return error.empty() ? "aborted" : error;
    // Buffered bytes may reach the file only at fclose, so its result counts as much as fwrite's.
    // The file is closed even after a short write.
    const bool written = std::fwrite(body, 1, length, file) == length;
    const bool closed = std::fclose(file) == 0;
    return written && closed ? std::string() : "cannot write the file";
}

class FetchedRequest final : public HttpRequest {
public:
    FetchedRequest(std::shared_ptr<http::RequestState> state, int handle)
        : state_(std::move(state)), handle_(handle) {}
    // Letting go of the last reference ends the transfer, so a caller must keep the request for as
    // long as it wants the reply.
    ~FetchedRequest() override { Stop("dropped"); }

    bool IsDone() const override { return state_->IsDone(); }
    float Progress() const override { return state_->Progress(); }
    int Status() const override { return state_->Status(); }
    const std::string& Error() const override { return state_->Error(); }
    const std::string& Text() const override { return state_->Body(); }
    std::vector<std::uint8_t> Bytes() const override {
        const std::string& body = state_->Body();
        return {body.begin(), body.end()};
    }
    void Abort() override { Stop("aborted"); }

private:
    // Ends the page's fetch too, so an aborted request stops using the network.
    void Stop(const char* reason) {
        const auto found = Transfers().find(handle_);
        if (found != Transfers().end()) {
            // The id is read from the entry, so the abort has to come before the erase.
            tallyfern_http_abort(found->second.id);
            Transfers().erase(found);
        }
        state_->Cancel(reason);
    }

    const std::shared_ptr<http::RequestState> state_;
    const int handle_;
};

std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                   std::shared_ptr<http::RequestState> state) {
    static int lastHandle = 0;
    // The handle is made before the fetch starts because the page needs it for its callbacks,
    // while the page's own id is known only once the start returns.
    const int handle = ++lastHandle;
    auto request = std::make_shared<FetchedRequest>(state, handle);
    const std::size_t cap = state->Target() ? 0 : options.maxBodyBytes;  // downloads have no cap
    // The stall limit applies only without a total limit. It is rounded up to whole seconds, at
    // least one: 2.3 becomes 3000 ms and 0.2 becomes 1000 ms, while a total of 30 seconds sends 0
    // for it.
    const bool stalls = options.totalTimeoutSeconds <= 0;
    const int id = tallyfern_http_start(
        url.c_str(), static_cast<double>(cap), options.totalTimeoutSeconds * 1000,
        options.connectTimeoutSeconds * 1000,
        stalls ? std::max(1.0, std::ceil(options.stallTimeoutSeconds)) * 1000 : 0, handle);
    // Listed only after the start has returned, which relies on the page calling back later and
    // not from within the start: a callback for an unlisted handle is ignored.
    Transfers()[handle] = Transfer{state, url, id};
    return request;
}

}  // namespace

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options) {
    return Start(url, options, std::make_shared<http::RequestState>());
}

// The download target in the state is what sets this apart from Get: it lifts the size cap and
// sends the body to a file when the fetch finishes.
std::shared_ptr<HttpRequest> Http::Download(const std::string& url, const std::filesystem::path& file,
                                            const HttpOptions& options) {
    return Start(url, options, std::make_shared<http::RequestState>(http::DownloadTarget(file)));
}

}  // namespace engine

// Called by web/library.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tallyfern_http_progress(int handle, double fraction) {
    const auto found = engine::Transfers().find(handle);
    if (found == engine::Transfers().end()) return;
    // The lock keeps the state alive while the progress is set.
    if (const auto state = found->second.state.lock()) state->SetProgress(static_cast<float>(fraction));
}

// `status` 0 with an error: no reply. A download succeeds only with a 2xx status.
EMSCRIPTEN_KEEPALIVE void tallyfern_http_finished(int handle, int status, const char* body, int length,
                                                  const char* error) {
    const auto found = engine::Transfers().find(handle);
    if (found == engine::Transfers().end()) return;
    const auto state = found->second.state.lock();
    // State and address are copied out first, since the erase destroys the entry they live in.
    const std::string url = found->second.url;
    engine::Transfers().erase(found);
    if (!state) return;
    std::string failure = error ? error : "";
    std::string text;
    if (failure.empty() && state->Target()) {
        // A Get passes a 404 on as an ordinary reply with its body; for a download it becomes an
        // error, so that an error page is not saved as the file. The status is handed to Finish
        // either way.
        if (status < 200 || status >= 300)
            failure = engine::http::HostOf(url) + " answered " + std::to_string(status) +
                      " instead of sending the file";
        else
            failure = engine::WriteDownload(*state, body, static_cast<std::size_t>(length));
    } else if (failure.empty()) {
        // Taken by length, so zero bytes inside the body are kept.
        text.assign(body, static_cast<std::size_t>(length));
    }
    state->Finish(status, std::move(failure), std::move(text));
}
}
