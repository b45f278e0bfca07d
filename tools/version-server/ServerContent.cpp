#include "tools/version-server/ServerContent.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;  // keeps the configuration's keys in the order they were written

std::optional<std::string> ReadFlagFile(std::string_view flag, const std::filesystem::path& path,
                                        std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ignored;
    // A folder opens on Linux but holds nothing to serve.
    if (!in || std::filesystem::is_directory(path, ignored)) {
        error = std::string(flag) + ": cannot read \"" + path.string() + "\"";
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the file into `into` when its flag was given; false, with `error` set, when it cannot be read.
bool ReadIfGiven(std::string_view flag, const std::optional<std::filesystem::path>& path,
                 std::optional<std::string>& into, std::string& error) {
    if (!path) return true;
    into = ReadFlagFile(flag, *path, error);
    return into.has_value();
}

// {"Command": …, "Message": …} followed by the configuration's other keys; the flags win over the file.
std::optional<std::string> BuildReply(const ServerOptions& options, std::string& error) {
    Json reply = {{"Command", options.command}, {"Message", options.message}};
    if (options.configFile) {
        const auto text = ReadFlagFile("--config", *options.configFile, error);
        if (!text) return std::nullopt;
        const Json config = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (!config.is_object()) {
            error = "--config: \"" + options.configFile->string() + "\" is not a JSON object";
            return std::nullopt;
        }
        for (const auto& [key, value] : config.items())
            if (!reply.contains(key)) reply[key] = value;
    }
    // A --message that is not UTF-8 is served with replacement characters rather than refused.
    return reply.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::optional<ServerContent> LoadServerContent(const ServerOptions& options, std::string& error) {
    ServerContent content;
    if (options.replyFile) {
        auto reply = ReadFlagFile("--reply", *options.replyFile, error);
        if (!reply) return std::nullopt;
        content.reply = std::move(*reply);
        content.replyIsJson = nlohmann::json::accept(content.reply);
    } else {
        auto reply = BuildReply(options, error);
        if (!reply) return std::nullopt;
        content.reply = std::move(*reply);
    }
    if (!ReadIfGiven("--build", options.buildFile, content.build, error) ||
        !ReadIfGiven("--store-page", options.storePageFile, content.storePage, error) ||
        !ReadIfGiven("--picture", options.pictureFile, content.picture, error))
        return std::nullopt;
    return content;
}
