// tallyfern-version-server: a stand-in for the version server, on 127.0.0.1 only, for trying the version
// check, the upgrade, the store page read and the promotion banner by hand and in tests.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/version-server/DroppableServer.h"
#include "tools/version-server/RequestLog.h"
#include "tools/version-server/Routes.h"
#include "tools/version-server/ServerContent.h"
#include "tools/version-server/ServerOptions.h"

namespace {

constexpr const char* kHost = "127.0.0.1";  // never reachable from another machine

constexpr const char* kUsage =
    "usage: tallyfern-version-server [options]\n"
    "  --port N           port on 127.0.0.1 (default 8080); 0 picks a free one\n"
    "  --reply FILE       the version check's body, served as it is\n"
    "  --command C        or build the body: {\"Command\": C (default \"0\"), \"Message\": TEXT}\n"
    "  --message TEXT\n"
    "  --config FILE      a JSON object whose keys are added to the built body\n"
    "  --status N|none    the version check's HTTP status (default 200); none closes without a reply\n"
    "  --delay SECONDS    hold the version check's answer this long\n"
    "  --build FILE       the bytes of GET /build/<name> (\"?cut=1\" breaks off half-way)\n"
    "  --store-page FILE  the page of GET /store/apps/details?id=...\n"
    "  --picture FILE     the PNG of GET /picture/<name>\n"
    "  --log FILE         append every request line here (default stderr)\n"
    "Runs until interrupted (Ctrl-C or SIGTERM).\n";

void Fail(const std::string& message) {
    std::fprintf(stderr, "tallyfern-version-server: %s\n", message.c_str());
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Serves until SIGINT or SIGTERM. The signals are taken by a waiting thread rather than a handler, so
// stopping the server runs as ordinary code.
int ServeUntilStopped(DroppableServer& server, int port) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any worker thread exists: all threads inherit the mask, and only the waiter takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const int bound =
        port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, port) ? port : -1);
    if (bound < 0) {
        Fail("cannot listen on " + std::string(kHost) + ":" + std::to_string(port) +
             " (is the port in use?)");
        return 1;
    }
    std::printf("listening on http://%s:%d/\n", kHost, bound);
    std::fflush(stdout);

    std::thread waiter([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    const bool clean = server.listen_after_bind();
    // Wakes the waiter when listening ended on its own; otherwise it stays pending, blocked and harmless.
    kill(getpid(), SIGTERM);
    waiter.join();
    if (!clean) Fail("stopped listening after a socket error");
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        Fail(error);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const auto content = LoadServerContent(*options, error);
    if (!content) {
        Fail(error);
        return 2;
    }
    // The client has to cope with a broken reply, so it is served anyway; said once, not per request.
    if (!content->replyIsJson)
        Fail("warning: --reply \"" + options->replyFile->string() + "\" is not JSON; serving it as it is");

    std::unique_ptr<std::FILE, FileCloser> logFile;
    if (options->logFile) {
        logFile.reset(std::fopen(options->logFile->c_str(), "a"));
        if (!logFile) {
            Fail("--log: cannot write \"" + options->logFile->string() + "\"");
            return 2;
        }
    }
    RequestLog log(logFile ? logFile.get() : stderr);
    DroppableServer server;
    AddRoutes(server, *options, *content, log);
    return ServeUntilStopped(server, options->port);
}
