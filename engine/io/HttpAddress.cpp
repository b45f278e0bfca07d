#include "engine/io/HttpAddress.h"

#include "engine/io/Http.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine::http {
namespace {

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

namespace engine {

// Here rather than with the transfers, so the desktop's libcurl and the browser's fetch share one rule.
bool Http::IsOpenableAddress(const std::string& url, AddressHandlers handlers) {
    return http::IsOpenable(url, handlers == AddressHandlers::WebAndStore);
}

}  // namespace engine
