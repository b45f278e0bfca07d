/*
 * Percent-encodes a string in one pass, copying unreserved bytes and writing the others as three
 * characters.
 */
#include "engine/io/UrlEncode.h"

namespace engine {
namespace {

// Spelt out rather than std::isalnum, which follows the process's locale.
bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        if (IsUnreserved(c)) {
            encoded += c;
            continue;
        }
        // Plain char may be signed, and a negative value would index outside kHex. Byte 0xE9 gives
        // digits 14 and 9, so "%E9".
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}

}  // namespace engine
