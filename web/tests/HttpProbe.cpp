// The browser's HTTP layer against the local version server, run in a page by test_http.py. The server's
// address comes from the page's query (?server=http://127.0.0.1:PORT); each case prints one line and the
// last line is "http: N passed, M failed".
#include <emscripten.h>
#include <fmt/core.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Http.h"

namespace {

// The copy is malloc'ed on the page's side and main frees it. Without the parameter it is an empty
// string, not null.
EM_JS(char*, ServerFromQuery, (), {
    const server = new URLSearchParams(location.search).get("server") || "";
    const size = lengthBytesUTF8(server) + 1;
    const copy = _malloc(size);
    stringToUTF8(server, copy, size);
    return copy;
});

// One request and the verdict on it: Step calls `start` once, and `check` once the request is
// done.
struct Case {
    std::string name;
    std::function<std::shared_ptr<engine::HttpRequest>()> start;
    std::function<std::string(engine::HttpRequest&)> check;  // what is wrong, or empty
    bool abortAtOnce = false;
};

std::string server;
std::vector<Case> cases;
std::size_t current = 0;
// The request of the case at `current`; null between cases, which tells Step to start the next
// one.
std::shared_ptr<engine::HttpRequest> request;
int passed = 0;
int failed = 0;

// `what` is built even when the condition holds, so the message has to be formattable for a
// passing case too.
std::string Expect(bool condition, const std::string& what) {
    return condition ? std::string() : what;
}

// Fills the list without sending anything. The lambdas read the global `server` when Step runs
// them, but capture `folder` by value because they outlive this call.
void Describe() {
    const std::filesystem::path folder = "/downloads";
    std::filesystem::create_directories(folder);
    cases = {
        {"GET 200", [] { return engine::Http::Get(server + "/?id=1&channel=test"); },
         [](engine::HttpRequest& r) {
             return Expect(
                 r.Status() == 200 && r.Error().empty() && r.Text().find("Command") != std::string::npos,
                 fmt::format("status {}, error '{}', body '{}'", r.Status(), r.Error(), r.Text()));
         }},
        {"a 404 is a reply", [] { return engine::Http::Get(server + "/nothing-here"); },
         [](engine::HttpRequest& r) {
             // An HTTP answer of any status leaves the error empty for a Get; the error is for
             // requests that got no usable reply.
             return Expect(r.Status() == 404 && r.Error().empty(),
                           fmt::format("status {}, error '{}'", r.Status(), r.Error()));
         }},
        {"a reply over maxBodyBytes fails",
         [] { return engine::Http::Get(server + "/build/tallyfern.apk", {.maxBodyBytes = 1000}); },
         [](engine::HttpRequest& r) {
             // The body must be empty as well, so a caller cannot take the first part of a too
             // large reply for the whole.
             return Expect(r.Error().find("larger than 1000 bytes") != std::string::npos && r.Text().empty(),
                           fmt::format("error '{}'", r.Error()));
         }},
        {"a download lands whole, without a .part file",
         [folder] { return engine::Http::Download(server + "/build/tallyfern.apk", folder / "whole.apk"); },
         [folder](engine::HttpRequest& r) {
             // The error_code overload turns a missing file into a failed case instead of an
             // exception that would end the run. The exact size shows up a short file, and the
             // absent .part shows that the finished one was moved and not copied.
             std::error_code error;
             const auto size = std::filesystem::file_size(folder / "whole.apk", error);
             return Expect(
                 r.Error().empty() && r.Status() == 200 && !error && size == 200000 &&
                     !std::filesystem::exists(folder / "whole.apk.part"),
                 fmt::format("error '{}', status {}, size {}", r.Error(), r.Status(), error ? 0 : size));
         }},
        {"a refused download leaves no file",
         [folder] { return engine::Http::Download(server + "/build-missing/x", folder / "refused.apk"); },
         [folder](engine::HttpRequest& r) {
             // A status outside 200 to 299 is turned into an error before the partial file is
             // opened, so neither name may exist.
             return Expect(!r.Error().empty() && !std::filesystem::exists(folder / "refused.apk") &&
                               !std::filesystem::exists(folder / "refused.apk.part"),
                           fmt::format("error '{}', status {}", r.Error(), r.Status()));
         }},
        {"a download cut off leaves no file",
         [folder] {
             return engine::Http::Download(server + "/build/tallyfern.apk?cut=1", folder / "cut.apk");
         },
         [folder](engine::HttpRequest& r) {
             // Here the error comes from the page, and a finish with an error skips the writing
             // altogether.
             return Expect(!r.Error().empty() && !std::filesystem::exists(folder / "cut.apk"),
                           fmt::format("error '{}', status {}", r.Error(), r.Status()));
         }},
        {"an unreachable server: status 0 and an error",
         [] { return engine::Http::Get("http://127.0.0.1:9/"); },
         [](engine::HttpRequest& r) {
             // Status 0 is what tells no reply from the 404 case above, where the status is set
             // and the error is empty.
             return Expect(r.Status() == 0 && !r.Error().empty(),
                           fmt::format("status {}, error '{}'", r.Status(), r.Error()));
         }},
        {"abort ends the request", [] { return engine::Http::Get(server + "/build/tallyfern.apk"); },
         [](engine::HttpRequest& r) {
             // The abort follows the start within the same Step, before the page can call back, so
             // the error has to be the one Abort gives.
             return Expect(r.IsDone() && r.Error() == "aborted", fmt::format("error '{}'", r.Error()));
         },
         true},
    };
}

// One turn per animation frame: starts the current case or looks whether it is done, and never
// waits. Waiting in here would hang the run, since the page's callbacks arrive only between
// frames.
void Step() {
    // Reached on the frame after the last case. Cancelling the loop here makes the summary the
    // last line and keeps it from being printed again.
    if (current == cases.size()) {
        std::printf("http: %d passed, %d failed\n", passed, failed);
        emscripten_cancel_main_loop();
        return;
    }
    Case& c = cases[current];
    if (!request) {
        request = c.start();
        // An aborted case goes straight on to the check below and can finish in this same frame.
        if (c.abortAtOnce) request->Abort();
    }
    // Not done yet: `request` stays set, so the next frame comes back here without starting the
    // case again.
    if (!request->IsDone()) return;
    const std::string problem = c.check(*request);
    if (problem.empty()) {
        ++passed;
        std::printf("ok: %s\n", c.name.c_str());
    } else {
        ++failed;
        std::printf("FAILED: %s: %s\n", c.name.c_str(), problem.c_str());
    }
    // Dropping the request makes the next frame start a new one. Both lines are needed: without
    // the reset, the next case would be checked against this reply.
    request.reset();
    ++current;
}

}  // namespace

int main() {
    char* address = ServerFromQuery();
    // Copied before the free. Slashes at the end are then cut off, because the cases append paths
    // that begin with one.
    server = address;
    std::free(address);
    while (!server.empty() && server.back() == '/') server.pop_back();
    Describe();
    // A rate of 0 runs Step at the browser's animation frames. The `true` unwinds main at this
    // call, so what Step needs between frames lives in globals and not on main's stack.
    emscripten_set_main_loop(Step, 0, true);
}
