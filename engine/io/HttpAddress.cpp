#include "engine/io/HttpAddress.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

#include <curl/curl.h>

namespace engine::http {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The host as libcurl's parser reads it. Any scheme is accepted here; callers check the scheme themselves.
std::optional<std::string> ParseHost(const std::string& url) {
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    char* host = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return std::nullopt;
    std::string result(host);
    curl_free(host);
    if (result.empty()) return std::nullopt;
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

std::string HostOf(const std::string& url) {
    return ParseHost(url).value_or(url);
}

bool IsOpenable(const std::string& url, bool storeApp) {
    const std::size_t separator = url.find("://");
    if (separator == std::string::npos) return false;
    const std::string scheme = LowerCase(std::string_view(url).substr(0, separator));
    if (scheme != "http" && scheme != "https" && !(storeApp && scheme == "market")) return false;
    // libcurl's parser forgives "http:///host", taking what follows the extra slash as the host; an
    // address handed to the desktop must name its host where it belongs.
    const std::size_t authority = separator + 3;
    if (authority >= url.size() || url[authority] == '/') return false;
    return ParseHost(url).has_value();
}

}  // namespace engine::http
