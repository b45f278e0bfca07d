#pragma once
// LocalVersionServer: the real tallyfern-version-server on a free loopback port, with the requests it got;
// LocalServers, those of one test; and ServerTest, the game's scene polled frame by frame while they answer.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/TemporaryFolder.h"
#include "tests/support/GameTest.h"
#include "tests/tools/version-server/ServerProcess.h"

namespace servicestest {

class LocalVersionServer {
public:
    // The server with these flags (and its own request log), listening once constructed.
    explicit LocalVersionServer(std::vector<std::string> flags)
        : process_(WithLog(std::move(flags), folder_ / kLog), folder_ / "stderr.txt") {}

    // "http://127.0.0.1:<port>/"
    std::string URL() const { return "http://127.0.0.1:" + std::to_string(process_.Port()) + "/"; }
    // The address without its last "/", as a site is written before a path.
    std::string Site() const { return "http://127.0.0.1:" + std::to_string(process_.Port()); }

    // The target of every request so far, oldest first, as the client sent it ("/?id=…").
    std::vector<std::string> Requests() const {
        std::vector<std::string> targets;
        std::ifstream in(folder_ / kLog);
        for (std::string line; std::getline(in, line);)
            if (const std::size_t space = line.find(' '); space != std::string::npos)
                targets.push_back(line.substr(space + 1));
        return targets;
    }

private:
    static constexpr const char* kLog = "requests.log";

    static std::vector<std::string> WithLog(std::vector<std::string> flags,
                                            const std::filesystem::path& log) {
        flags.insert(flags.end(), {"--log", log.string()});
        return flags;
    }

    engine::TemporaryFolder folder_;  // before the process, which writes into it until it stops
    versionservertest::ServerProcess process_;
};

inline constexpr std::chrono::seconds kServerPatience{10};

// Runs `frame` a millisecond of wall time apart, so the servers and the HTTP worker get on, until `done`
// holds; false (and the test fails) when it does not within kServerPatience.
inline bool PollUntil(const std::function<bool()>& done, const std::function<void()>& frame) {
    const auto deadline = std::chrono::steady_clock::now() + kServerPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "nothing came within " << kServerPatience.count() << " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    return true;
}

// The servers of one test, with the files their flags name.
class LocalServers {
protected:
    LocalVersionServer& Serve(std::vector<std::string> flags) {
        servers_.push_back(std::make_unique<LocalVersionServer>(std::move(flags)));
        return *servers_.back();
    }
    // A file for a flag, written before the server that reads it starts.
    std::string File(const std::string& name, std::string_view content) const {
        return files_.WriteFile(name, content).string();
    }

private:
    engine::TemporaryFolder files_;
    std::vector<std::unique_ptr<LocalVersionServer>> servers_;  // stopped before their files go
};

class ServerTest : public gametest::GameTest, protected LocalServers {
protected:
    // Frames of 1/60 s until `done` holds (PollUntil).
    bool RunUntil(const std::function<bool()>& done) {
        return PollUntil(done, [this] { Frame(); });
    }
};

}  // namespace servicestest
