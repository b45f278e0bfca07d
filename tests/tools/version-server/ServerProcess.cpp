/*
 * Starts the version server binary with its output on a pipe and follows it to its end, in two
 * ways. ServerProcess is for a server that keeps running: it learns the port from the first line
 * on stdout, hands out clients for that port, and stops the server in its destructor. RunToExit is
 * for a server that should refuse to start: it collects stdout and stderr together and returns the
 * exit code. Both share Spawn and the start timeout, and both reap the child, so no process
 * outlives its test.
 */
#include "tests/tools/version-server/ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

extern char** environ;

namespace versionservertest {
namespace {

constexpr int kStartTimeoutMs = 10000;

// posix_spawn of the server; stdout goes to `outputFd`, stderr to `errorFd`.
pid_t Spawn(const std::vector<std::string>& flags, int outputFd, int errorFd) {
    // The argument pointers below point into these strings, so the vector must not change between
    // filling argv and the spawn.
    std::vector<std::string> words{VERSION_SERVER_BINARY};
    words.insert(words.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and pid need not be meaningful
    // after a failure, so it is put back to -1 for the callers to test.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The first line the server prints, or empty when none comes in time.
std::string ReadFirstLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    char byte = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at the deadline again; a timeout and an
        // interrupted poll both just go round once more.
        if (poll(&entry, 1, 100) <= 0) continue;
        // Reading single bytes stops exactly at the newline. End of file stops too, so a server
        // that dies early does not cost the full ten seconds.
        if (read(fd, &byte, 1) != 1 || byte == '\n') break;
        line += byte;
    }
    return line;
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& flags, const std::filesystem::path& errors) {
    // Port 0 lets the system pick a free port, so servers of parallel test runs do not collide.
    std::vector<std::string> withPort{"--port", "0"};
    withPort.insert(withPort.end(), flags.begin(), flags.end());
    int output[2];
    if (pipe(output) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return;
    }
    const int errorFd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = Spawn(withPort, output[1], errorFd);
    // The parent must give up its copy of the write end, or the pipe would never report end of
    // file when the server dies.
    close(output[1]);
    close(errorFd);
    const std::string line = ReadFirstLine(output[0]);
    close(output[0]);  // the server prints nothing else on stdout
    std::smatch match;
    if (std::regex_match(line, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)")))
        port_ = std::stoi(match[1]);
    else
        ADD_FAILURE() << "the server did not say where it listens; its first line: \"" << line << "\"";
}

// Requires a normal exit with code 0 after SIGTERM; a server killed by the signal itself fails the
// test. Once waitpid returns, everything the server wrote to its files can be read.
ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the server did not stop cleanly: " << status;
}

httplib::Client ServerProcess::Client(std::chrono::milliseconds readTimeout) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(readTimeout);
    return client;
}

// Passes the flags on exactly as given, without a port of its own, and appends to `output` without
// clearing it. A result of -1 also covers a failed pipe or spawn and a death by signal.
int RunToExit(const std::vector<std::string>& flags, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = Spawn(flags, pipeFds[1], pipeFds[1]);
    close(pipeFds[1]);
    if (pid <= 0) {
        close(pipeFds[0]);
        return -1;
    }
    // Read until the server closes its end by exiting, or until it is clear that it goes on serving.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    bool ended = false;
    char buffer[512];
    // The pipe is emptied before waitpid is called, since a server blocked on a full pipe could
    // never exit.
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{pipeFds[0], POLLIN, 0};
        if (poll(&entry, 1, 100) <= 0) continue;
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count > 0)
            output.append(buffer, static_cast<size_t>(count));
        else
            ended = true;
    }
    close(pipeFds[0]);
    // Still open at the deadline means that the server is serving, so it is killed outright, as
    // waitpid would otherwise wait forever.
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ended) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace versionservertest
