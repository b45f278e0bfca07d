#pragma once
// HttpAddress: what the HTTP layer needs to know about an address before or without fetching it.

#include <string>

namespace engine::http {

// The host an address names, for error texts; the whole address when it does not parse.
std::string HostOf(const std::string& url);

// http or https, and market too with `storeApp` (scheme in any case), written with "//" and a host.
bool IsOpenable(const std::string& url, bool storeApp);

}  // namespace engine::http
