// The browser's URL parser, for the http layer's addresses (the desktop asks libcurl's).
#include <emscripten.h>

#include <cstdlib>

#include "engine/io/HttpAddress.h"

// A malloc'ed copy of the host, or null when the address does not parse.
EM_JS(char*, tallyfern_url_host, (const char* url), {
    let host;
    try {
        host = new URL(UTF8ToString(url)).hostname;
    } catch (error) {
        return 0;
    }
    const size = lengthBytesUTF8(host) + 1;
    const copy = _malloc(size);
    stringToUTF8(host, copy, size);
    return copy;
});

namespace engine::http {

std::optional<std::string> ParseHost(const std::string& url) {
    char* host = tallyfern_url_host(url.c_str());
    if (!host) return std::nullopt;
    std::string result(host);
    std::free(host);
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace engine::http
