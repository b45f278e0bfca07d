#pragma once
// UTF-8 at the boundaries, code points where characters are counted or laid out (a Han character is one
// board cell, never three bytes).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Malformed or truncated sequences decode to U+FFFD, one per bad byte, so nothing is silently dropped.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
std::string Encode(char32_t codePoint);
// The number of code points.
std::size_t Length(std::string_view text);

}  // namespace engine::utf8
