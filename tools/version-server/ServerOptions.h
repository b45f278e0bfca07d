#pragma once
// ServerOptions: what the version server's command line asks for, checked but not yet read from disk.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    int port = 8080;  // 0: any free port
    // The HTTP status of the version check; nullopt ("none") closes the connection without a reply.
    std::optional<int> status = 200;
    double delaySeconds = 0;  // how long the version check holds its answer

    // The version check's answer: a file served as it is, or an object built from command and message
    // with the configuration file's keys.
    std::optional<std::filesystem::path> replyFile;
    std::string command = "0";
    std::string message;
    std::optional<std::filesystem::path> configFile;

    std::optional<std::filesystem::path> buildFile;
    std::optional<std::filesystem::path> storePageFile;
    std::optional<std::filesystem::path> pictureFile;
    std::optional<std::filesystem::path> logFile;  // nullopt: requests are logged on stderr

    bool help = false;
};

// The options, or nullopt with the first problem in `error`: an unknown flag, a flag without its value,
// a number out of range, or a reply file given together with the flags that build a reply.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
