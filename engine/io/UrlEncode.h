#pragma once
// UrlEncode: a value made safe to stand in a URL's query.

#include <string>
#include <string_view>

namespace engine {

// Every byte but the unreserved ones (letters, digits, '-', '.', '_', '~') as "%XX" in upper-case hex,
// as libcurl's curl_easy_escape writes it; so a value can never end its parameter, start another or
// change the address it is part of. UTF-8 text is encoded byte by byte.
std::string UrlEncode(std::string_view value);

}  // namespace engine
