#include <memory>

#include "engine/io/CurlLibrary.h"
#include "engine/io/HttpAddress.h"

namespace engine::http {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { Curl()->url_cleanup(url); }
};

}  // namespace

// As libcurl's parser reads it. Any scheme is accepted here; callers check the scheme themselves.
std::optional<std::string> ParseHost(const std::string& url) {
    const CurlApi* curl = Curl();
    if (!curl) return std::nullopt;
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl->url());
    if (!parsed ||
        curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    char* host = nullptr;
    if (curl->url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return std::nullopt;
    std::string result(host);
    curl->free(host);
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace engine::http
