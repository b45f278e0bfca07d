#pragma once
// RequestLog: one line per request the server receives, written and flushed at once, so a test can read
// what a client sent while the server still runs. Safe to use from the server's worker threads.

#include <cstdio>
#include <mutex>
#include <string_view>

class RequestLog {
public:
    explicit RequestLog(std::FILE* out) : out_(out) {}  // not owned; must outlive the log

    // "GET /?id=…&channel=…": the method and the request target exactly as received.
    void Record(std::string_view method, std::string_view target);

private:
    std::mutex mutex_;
    std::FILE* out_;
};
