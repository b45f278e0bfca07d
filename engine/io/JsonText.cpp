/*
 * Parses untrusted JSON text under limits and shortens text for log lines. Both parse functions
 * first scan the raw text for its nesting depth, then hand it to nlohmann::json and turn its
 * exceptions into `problem`. Those messages and JsonExcerpt's values all pass through Excerpt,
 * which keeps them short, valid UTF-8 and on one line.
 */
#include "engine/io/JsonText.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/io/Utf8.h"

namespace engine {
namespace {

// The parser's messages quote the last token read, which can be a whole long string of the text.
std::string ParserMessage(const nlohmann::json::exception& error) {
    return Excerpt(std::string_view(error.what()), 2 * kExcerptBytes);
}

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets count only outside strings, and a quote after a backslash does not end one: in
        // "a\"[" the bracket is still text. With a limit of 2, [[]] passes and the third bracket
        // of [[[ returns true at once.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// The scan sees the brackets exactly as the parser does up to the first error, so a text that passes it
// is never parsed deeper than the cap.
std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits,
                                        std::string& problem) {
    // The cheapest check goes first, so an oversized text is not even scanned.
    if (text.size() > limits.maxBytes) {
        problem = fmt::format("its {} bytes are over the limit of {}", text.size(), limits.maxBytes);
        return std::nullopt;
    }
    if (NestsDeeperThan(text, limits.maxDepth)) {
        problem = fmt::format("nested deeper than {} levels", limits.maxDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        problem = ParserMessage(error);
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ParseJsonMembers(std::string_view text, int maxDepth,
                                               const std::initializer_list<std::string_view>& keep,
                                               std::string& problem) {
    if (NestsDeeperThan(text, maxDepth)) {
        problem = fmt::format("nested deeper than {} levels", maxDepth);
        return std::nullopt;
    }
    const nlohmann::json::parser_callback_t dropOthers =
        [&keep](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            // Keys of the top-level object arrive at depth 1, and returning false drops the key
            // with its value. Keeping only "a" turns {"a":1,"b":[2]} into {"a":1}. Objects inside
            // a top-level array have their keys at depth 2, so such a document is kept whole.
            if (depth != 1 || event != nlohmann::json::parse_event_t::key) return true;
            const auto& name = parsed.get_ref<const std::string&>();
            return std::find(keep.begin(), keep.end(), name) != keep.end();
        };
    try {
        return nlohmann::json::parse(text, dropOthers);
    } catch (const nlohmann::json::exception& error) {
        problem = ParserMessage(error);
    }
    return std::nullopt;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    const bool cut = text.size() > maxBytes;
    std::string_view kept = text.substr(0, maxBytes);
    // Steps back while the first byte left out continues a character. Cutting "abcé" at 4 bytes
    // would split the two-byte é, so 3 bytes are kept.
    if (cut)
        while (!kept.empty() && IsContinuationByte(text[kept.size()])) kept.remove_suffix(1);
    // The round trip replaces invalid bytes. The unsigned cast below matters where char is signed:
    // bytes of multi-byte characters would be negative there and become spaces.
    std::string result = utf8::Encode(utf8::Decode(kept));
    // One log entry, one line.
    std::replace_if(
        result.begin(), result.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    if (cut) result += "…";
    return result;
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes) {
    // The default error handler throws on a string that is not UTF-8; this one substitutes the bad
    // bytes.
    return Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), maxBytes);
}

}  // namespace engine
