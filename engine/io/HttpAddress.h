#pragma once
// HttpAddress: what the HTTP layer needs to know about an address before or without fetching it.

#include <optional>
#include <string>

namespace engine::http {

// The host of an address as the platform's parser reads it (libcurl's on the desktop, the browser's in the
// web build); nullopt when it names none.
std::optional<std::string> ParseHost(const std::string& url);

// The host an address names, for error texts; the whole address when it does not parse.
std::string HostOf(const std::string& url);

// http or https, and market too with `storeApp` (scheme in any case), written with "//" and a host.
bool IsOpenable(const std::string& url, bool storeApp);

}  // namespace engine::http
