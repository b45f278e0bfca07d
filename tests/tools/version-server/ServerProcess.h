#pragma once
// ServerProcess: the real tallyfern-version-server as a child process, the way a developer starts it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <httplib.h>

namespace versionservertest {

class ServerProcess {
public:
    // Starts the server on a free port with these flags, its stderr going to `errors`, and waits for its
    // "listening on" line. Port() is 0 (and the test has failed) when that line does not come.
    ServerProcess(const std::vector<std::string>& flags, const std::filesystem::path& errors);
    // SIGTERM, then waits for the exit.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    // A client of this server that gives up when no answer comes within `readTimeout`.
    httplib::Client Client(std::chrono::milliseconds readTimeout = std::chrono::seconds(10)) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Runs the server with flags that must make it stop at once; returns its exit code (-1 when it did not
// exit by itself within a few seconds) with everything it wrote in `output`.
int RunToExit(const std::vector<std::string>& flags, std::string& output);

}  // namespace versionservertest
