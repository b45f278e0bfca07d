#pragma once
// ServerPath: the version server's reply record, and the limits under which any server reply is read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A reply is refused before parsing when it is longer than this, or nests objects and arrays deeper; so
// a broken or hostile server can cost neither much memory nor the parser's stack.
inline constexpr std::size_t kMaxServerReplyBytes = 1024 * 1024;
inline constexpr int kMaxServerReplyDepth = 32;

// The reply as JSON (of any kind: callers check for an object). None when it is over a limit or is not
// JSON, with the reason in `error`. An empty text is not JSON.
std::optional<nlohmann::json> ParseServerReply(std::string_view text, std::string& error);

// The same reply also carries the remote configuration (LumenhallConfig), read from it separately.
struct ServerPath {
    static constexpr std::string_view kRun = "0";
    static constexpr std::string_view kMaintenance = "1";

    std::string Command;  // kRun, kMaintenance, or anything else: refused
    std::string Message;  // shown when refused; may be empty

    // Reads a reply body. A missing field reads as empty. None, with the reason in `error`, when the body
    // is not a JSON object under the limits or a field is not a string.
    static std::optional<ServerPath> Parse(std::string_view body, std::string& error);
};
