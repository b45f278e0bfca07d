#pragma once
// ServerContent: the bodies the version server answers with, read once at start-up from the files its
// flags name (restart the server to pick up an edited file).

#include <optional>
#include <string>

#include "tools/version-server/ServerOptions.h"

struct ServerContent {
    std::string reply;  // the version check's body
    bool replyIsJson = true;
    // nullopt when the flag was not given; the path then answers 404 naming the flag.
    std::optional<std::string> build;
    std::optional<std::string> storePage;
    std::optional<std::string> picture;
};

// Every file the options name, or nullopt with `error` naming the flag and the path of the first one that
// cannot be read (or, for --config, is not a JSON object).
std::optional<ServerContent> LoadServerContent(const ServerOptions& options, std::string& error);
