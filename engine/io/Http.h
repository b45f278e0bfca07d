#pragma once
// Http: GET requests that run off the main thread and are polled from it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpOptions {
    double connectTimeoutSeconds = 10;
    // The whole request; 0 for none (large downloads rely on the low-speed limit instead).
    double totalTimeoutSeconds = 30;
    // The low-speed limit, used when there is no total timeout: a transfer that receives less than a
    // byte a second for this long fails (counted in whole seconds, at least 1).
    double stallTimeoutSeconds = 30;
    // A reply read into memory larger than this is aborted with an error.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

// One request. Made by Http; the main thread polls it, the transfer runs on the worker. Everything here
// is main-thread only except what the worker sets behind its own lock. Releasing the last reference
// before the request is done aborts it.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;

    virtual bool IsDone() const = 0;
    // 0 to 1 while the transfer runs (0 while the size is unknown); 1 when done.
    virtual float Progress() const = 0;
    // The HTTP status once done; 0 when no reply came (a network error).
    virtual int Status() const = 0;
    // Once done: empty on success (any status that came back), otherwise what went wrong, in words
    // (cannot connect, timed out, too large, aborted, cannot write the file). A download succeeds only
    // with a 2xx status: an error page is not the file.
    virtual const std::string& Error() const = 0;
    // Once done: the reply body read into memory (Get).
    virtual const std::string& Text() const = 0;
    virtual std::vector<std::uint8_t> Bytes() const = 0;
    // Stops the transfer; a download's partial file is deleted. Done afterwards, with an error.
    virtual void Abort() = 0;
};

// The handlers the system has for addresses the game opens: the web's everywhere, a store app's (market://)
// on the phone only.
enum class AddressHandlers { Web, WebAndStore };

class Http {
public:
    // The reply body as text (and bytes: the same body).
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
    // Streams the body into `file` (its folder must exist); on any failure or abort the file is deleted.
    // The body goes to "<file>.part" first and takes the file's name once complete.
    static std::shared_ptr<HttpRequest> Download(const std::string& url, const std::filesystem::path& file,
                                                 const HttpOptions& options = {});
    // Whether `url` may be opened outside the game where `handlers` are: http or https, and market:// with
    // a store app. Any other scheme, and an address without a host, is refused.
    static bool IsOpenableAddress(const std::string& url, AddressHandlers handlers);
};

}  // namespace engine
