#include "services/ServerPath.h"

#include <fmt/core.h>

#include "engine/io/JsonText.h"

namespace {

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
    std::optional<nlohmann::json> reply =
        engine::ParseJson(text, {kMaxServerReplyBytes, kMaxServerReplyDepth}, error);
    if (!reply) error = "the reply: " + error;
    return reply;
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
