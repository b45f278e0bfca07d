/*
 * Turns a server's reply text into JSON, and that into a Command and Message record.
 * ServerPath::Parse goes through ParseServerReply, which checks length, then nesting, and only
 * then parses. Failure is an empty optional; `error` is written only then, so callers must go by
 * the optional, not by the text.
 */
#include "services/ServerPath.h"

#include <fmt/core.h>

namespace {

// Where the nesting of objects and arrays first goes deeper than `limit`, brackets inside strings aside;
// none when it never does.
std::optional<std::size_t> DepthOverrun(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 32, a text of 33 opening brackets returns 32, the index of the last
            // one.
            if (++depth > limit) return i;
        } else if (c == '}' || c == ']') {
            // Bracket kinds are not matched here; a mismatched pair is left for the parser to
            // reject.
            --depth;
        }
    }
    return std::nullopt;
}

// Reads one string field into `value`; false, with the reason, when it holds anything else.
bool ReadField(const nlohmann::json& reply, const char* key, std::string& value, std::string& error) {
    const auto it = reply.find(key);
    if (it == reply.end()) return true;
    // A JSON null is refused too. Without this check get would throw, and ServerPath::Parse
    // catches nothing.
    if (!it->is_string()) {
        error = fmt::format("the reply's \"{}\" is a JSON {}, not a string", key, it->type_name());
        return false;
    }
    value = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<nlohmann::json> ParseServerReply(std::string_view text, std::string& error) {
    if (text.size() > kMaxServerReplyBytes) {
        error =
            fmt::format("the reply's {} bytes are over the limit of {}", text.size(), kMaxServerReplyBytes);
        return std::nullopt;
    }
    if (const std::optional<std::size_t> at = DepthOverrun(text, kMaxServerReplyDepth)) {
        error = fmt::format("the reply nests deeper than {} levels at byte {}", kMaxServerReplyDepth, *at);
        return std::nullopt;
    }
    try {
        // parse throws on malformed text; the catch turns that into the same empty result as the
        // limits give.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<ServerPath> ServerPath::Parse(std::string_view body, std::string& error) {
    const std::optional<nlohmann::json> reply = ParseServerReply(body, error);
    if (!reply) return std::nullopt;
    if (!reply->is_object()) {
        error = fmt::format("the reply is a JSON {}, not an object", reply->type_name());
        return std::nullopt;
    }
    ServerPath path;
    // A bad Command stops the reading, so its reason is not overwritten by one for Message.
    if (!ReadField(*reply, "Command", path.Command, error) ||
        !ReadField(*reply, "Message", path.Message, error))
        return std::nullopt;
    return path;
}
