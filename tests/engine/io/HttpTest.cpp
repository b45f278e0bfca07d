/*
 * Runs the HTTP client against a real server on the loopback address, started anew on its own
 * thread for each HttpTest. Requests finish in the background, so a test starts one, waits in
 * small steps until it is done and then reads its status, body and error. The server's handlers
 * and the test share three atomics: two of them release replies that are being held back, and one
 * counts the clients that hung up. Held handlers watch for the end of the test, so teardown has to
 * announce it before it stops the server. The address check at the end needs no server.
 */
#include "engine/io/Http.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Waits in small steps; the guard only matters when something is broken.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds guard = 5s) {
    // The steady clock does not jump when the system time is set. The condition is tried before
    // the deadline, so one that already holds returns at once, and running out of time gives false
    // for the caller to assert on.
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool WaitUntilDone(const HttpRequest& request) {
    return WaitUntil([&] { return request.IsDone(); });
}

// A port on 127.0.0.1 that nobody listens on: bound by the system, then let go.
int UnusedPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to pick a free one. getsockname then writes
    // the chosen port back into this structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    // The port is stored in network byte order and has to be turned round before it can go into a
    // URL.
    return ntohs(address.sin_port);
}

// The routes send this in halves and in tenths, so it must divide evenly by 2 and by 10. The
// /unsized route ends only when its offset equals this size exactly, and the message expected for
// a reply over the cap spells out 999.
constexpr std::size_t kFileSize = 1000;

// A running alphabet rather than one repeated letter makes the order visible: the second half
// starts at index 500, and 500 % 26 = 6 gives 'g', so swapped or repeated halves would not compare
// equal.
std::string FileContent() {
    std::string content(kFileSize, 'x');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    return content;
}

// += appends to the name itself, build.bin to build.bin.part, where / would add a folder level.
// The path is taken by value because += changes it.
std::filesystem::path PartialOf(std::filesystem::path file) {
    return file += ".part";
}

// A local web server whose slow routes hold their reply until the test says so (or the test ends).
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddRoutes();
        // Without keep-alive, stopping the server does not wait for idle connections to time out.
        server_.set_keep_alive_max_count(1);
        // Binding here and not in the thread makes port_ known before any test builds a URL. Only
        // the blocking listen call goes to the thread.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        // The test body must not start before the server accepts requests, and stop() is meant for
        // a server that is running.
        ASSERT_TRUE(WaitUntil([this] { return server_.is_running(); }));
    }

    void TearDown() override {
        // This comes first so that handlers still holding a reply let go. Otherwise the join below
        // would wait for them until their guard of 5 seconds ran out.
        ended_ = true;
        server_.stop();
        listener_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Holds a reply back until `flag` or the end of the test.
    void Hold(const std::atomic<bool>& flag) const {
        // The wait keeps the default guard, so a reply is held for 5 seconds at most. A route that
        // passes ended_ itself holds until the test is over.
        WaitUntil([&] { return flag || ended_; });
    }

    // Atomic, like the two below, because the test's thread and the server's threads both use it.
    std::atomic<bool> ended_{false};
    std::atomic<bool> secondHalf_{false};
    // Raised only by /endless, once for each client whose connection no longer takes data.
    std::atomic<int> clientsGone_{0};

private:
    void AddRoutes() {
        // The number in the path becomes both status and body: /status/600 answers 600 with "reply
        // 600".
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("reply " + std::string(request.matches[1]), "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/status/200");
        });
        server_.Get("/agent", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("User-Agent"), "text/plain");
        });
        // Nothing is sent while this holds, not even the headers, so the client has no status yet
        // when it times out.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            Hold(ended_);
            response.set_content("late", "text/plain");
        });
        // set_content announces the length in the headers, so a client can refuse the body before
        // reading it.
        server_.Get("/sized", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(FileContent(), "text/plain");
        });
        server_.Get("/unsized", [](const httplib::Request&, httplib::Response& response) {
            // A chunked reply carries no total length; the client can find out that it is too long
            // only by counting what arrives.
            response.set_chunked_content_provider(
                "text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                    // The provider is called again with a growing offset: ten writes of 100 bytes,
                    // then a call at 1000 that ends the reply.
                    if (offset == kFileSize) {
                        sink.done();
                        return true;
                    }
                    // The temporary string lives until the end of the full expression, so its data
                    // stays valid during the write.
                    return sink.write(FileContent().data() + offset, kFileSize / 10);
                });
        });
        // The first half, then the rest once the test has seen the progress.
        server_.Get("/file", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kFileSize, "application/octet-stream",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The first call, at offset 0, sends 500 bytes at
                                              // once. The second, at 500, waits for the test.
                                              if (offset > 0) Hold(secondHalf_);
                                              return sink.write(FileContent().data() + offset, kFileSize / 2);
                                          });
        });
        // Announces the whole file, sends half and hangs up.
        server_.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kFileSize, "application/octet-stream",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The second call comes with offset 500 and returns
                                              // false, which ends the connection 500 bytes short
                                              // of the announced length.
                                              return offset == 0 &&
                                                     sink.write(FileContent().data(), kFileSize / 2);
                                          });
        });
        // Headers, then nothing.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kFileSize, "application/octet-stream",
                                          [this](std::size_t, std::size_t, httplib::DataSink&) {
                                              Hold(ended_);
                                              return false;
                                          });
        });
        // A trickle that goes on until the client hangs up, which is counted.
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            // At 100 bytes every 2 ms the announced million takes 10,000 writes, at least 20
            // seconds. That is well past the 5 second guards, so this reply cannot end by itself
            // while a test waits on it.
            response.set_content_provider(1'000'000, "application/octet-stream",
                                          [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              if (ended_) return false;
                                              std::this_thread::sleep_for(2ms);
                                              const std::string chunk(100, 'e');
                                              // A failed write is how the server learns that the
                                              // client hung up. That can take a few writes, so
                                              // tests wait for the count instead of reading it
                                              // once.
                                              if (!sink.write(chunk.data(), chunk.size())) {
                                                  ++clientsGone_;
                                                  return false;
                                              }
                                              return true;
                                          });
        });
    }

    httplib::Server server_;
    std::thread listener_;
    int port_ = 0;
};

TEST_F(HttpTest, AGetKeepsTheBodyAndStatusOfWhateverReplyCame) {
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // 600 is what the version server answers with; redirects are followed.
    const Case cases[] = {
        {"/status/200", 200, "reply 200"},
        {"/status/600", 600, "reply 600"},
        {"/status/500", 500, "reply 500"},
        {"/moved", 200, "reply 200"},
    };
    // The pointers are kept because letting go of a request aborts it. All requests are started
    // before the first wait, so a reply handed to the wrong request would show up as a wrong body.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const Case& c : cases) requests.push_back(Http::Get(Url(c.path)));  // side by side on the one worker
    const auto agent = Http::Get(Url("/agent"));

    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const HttpRequest& request = *requests[i];
        ASSERT_TRUE(WaitUntilDone(request));
        EXPECT_EQ(request.Error(), "");
        EXPECT_EQ(request.Status(), cases[i].status);
        EXPECT_EQ(request.Text(), cases[i].body);
        EXPECT_EQ(request.Bytes(), std::vector<std::uint8_t>(cases[i].body.begin(), cases[i].body.end()));
        // Progress reaches 1 for each complete reply, the 500 and 600 ones included.
        EXPECT_EQ(request.Progress(), 1);
    }
    ASSERT_TRUE(WaitUntilDone(*agent));
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(agent->Text().rfind("tallyfern/", 0), 0u) << agent->Text();
}

TEST_F(HttpTest, ARefusedConnectionHasStatusZeroAndAnErrorNamingTheHost) {
    // The capture has to exist before the request starts, or the warning could be logged before
    // anyone listens.
    const LogCapture log;
    const std::string url = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/version?id=7";
    const auto request = Http::Get(url);
    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Status(), 0);
    // The error names the host alone, without port, path or query; the full address goes to the
    // log, as checked below.
    EXPECT_EQ(request->Error(), "cannot connect to 127.0.0.1");
    EXPECT_EQ(request->Text(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, url)) << "the log names the whole address";
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    TemporaryFolder folder;
    // The file really exists, so a client that did open file addresses would return its text and
    // fail the check on Text.
    const std::string local = folder.WriteFile("secret.txt", "local file").string();
    for (const std::string& url :
         {"file://" + local, std::string("ftp://127.0.0.1/"), std::string("no address"), std::string()}) {
        SCOPED_TRACE(url);
        const auto request = Http::Get(url);
        // A refused address still gives a request object that becomes done with an error, so
        // callers need no separate path for it.
        ASSERT_TRUE(WaitUntilDone(*request));
        EXPECT_NE(request->Error().find("is not an http or https address"), std::string::npos)
            << request->Error();
        EXPECT_EQ(request->Text(), "");
    }
}

TEST_F(HttpTest, ASlowReplyFailsAtTheTotalTimeout) {
    HttpOptions options;
    // The route holds its reply until teardown, far longer than 0.3 s, so only the timeout can end
    // this request.
    options.totalTimeoutSeconds = 0.3;
    const auto request = Http::Get(Url("/slow"), options);
    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Error(), "timed out after 0.3 s waiting for 127.0.0.1");
}

TEST_F(HttpTest, AReplyOverTheCapIsCutOffWhetherOrNotItsSizeIsAnnounced) {
    struct Case {
        std::string path;
        std::size_t cap;
        bool fits;
    };
    // The cap is inclusive: 1000 bytes fit a cap of 1000 and fail one of 999. Each limit is tried
    // with the length announced and without it.
    const Case cases[] = {
        {"/sized", kFileSize - 1, false},
        {"/unsized", kFileSize - 1, false},
        {"/sized", kFileSize, true},
        {"/unsized", kFileSize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " with a cap of " + std::to_string(c.cap));
        HttpOptions options;
        options.maxBodyBytes = c.cap;
        const auto request = Http::Get(Url(c.path), options);
        ASSERT_TRUE(WaitUntilDone(*request));
        if (c.fits) {
            EXPECT_EQ(request->Error(), "");
            EXPECT_EQ(request->Text(), FileContent());
        } else {
            EXPECT_EQ(request->Error(), "the reply from 127.0.0.1 is larger than 999 bytes");
            // What had arrived before the cap was hit is thrown away, so a caller never takes a
            // cut-off body for a whole one.
            EXPECT_EQ(request->Text(), "");
        }
    }
}

TEST_F(HttpTest, ADownloadReportsProgressAndTakesTheFileNameOnlyWhenComplete) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "build.bin";
    auto request = Http::Download(Url("/file"), file);

    // 500 of 1000 bytes is exactly 0.5f, and the value stays there while the server holds the
    // rest, so polling for equality cannot miss it.
    ASSERT_TRUE(WaitUntil([&] { return request->Progress() == 0.5f; }))
        << "the server holds back the second half";
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(std::filesystem::exists(file)) << "half a file must not look like a finished one";
    secondHalf_ = true;

    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Progress(), 1);
    EXPECT_EQ(folder.ReadFile("build.bin"), FileContent());
    EXPECT_FALSE(std::filesystem::exists(PartialOf(file)));

    request->Abort();
    EXPECT_EQ(request->Error(), "") << "aborting a finished download changes nothing";
    // This drops the last reference. For an unfinished download that deletes the partial file; a
    // finished one must keep its file.
    request.reset();
    EXPECT_EQ(folder.ReadFile("build.bin"), FileContent()) << "nor does letting go of it";
}

TEST_F(HttpTest, AFailedDownloadLeavesNoFileBehind) {
    struct Case {
        std::string path;
        std::string target;
        int status;
        std::string error;
    };
    // The status is that of the reply, if one counted: a cut transfer keeps its 200, while a
    // target in a folder that does not exist fails with 0. A complete reply with an error status
    // fails too, so that an error page is not saved as the file.
    const Case cases[] = {
        {"/cut", "build.bin", 200, "the connection to 127.0.0.1 closed before the reply was complete"},
        {"/status/404", "build.bin", 404, "127.0.0.1 answered 404 instead of sending the file"},
        {"/status/600", "build.bin", 600, "127.0.0.1 answered 600 instead of sending the file"},
        {"/sized", "no folder/build.bin", 0, "cannot write the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TemporaryFolder folder;
        const std::filesystem::path file = folder / c.target;
        // With an older file in place, the checks below also pin that a failed download removes
        // what stood under the target name. The row with the missing folder has nowhere to put
        // one.
        if (c.target == "build.bin") folder.WriteFile(c.target, "an older download");

        const auto request = Http::Download(Url(c.path), file);
        ASSERT_TRUE(WaitUntilDone(*request));
        EXPECT_EQ(request->Status(), c.status);
        // The expected text may be just a part of the message, so it is searched for and not
        // compared whole.
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(PartialOf(file)));
    }
}

TEST_F(HttpTest, ADownloadWithoutATotalTimeoutGivesUpWhenNothingArrives) {
    TemporaryFolder folder;
    HttpOptions options;
    // 0 switches the total limit off, which leaves the 1 second stall limit as the only thing that
    // can end this request before the server lets go.
    options.totalTimeoutSeconds = 0;
    options.stallTimeoutSeconds = 1;
    const auto request = Http::Download(Url("/stall"), folder / "build.bin", options);
    ASSERT_TRUE(WaitUntilDone(*request));
    EXPECT_EQ(request->Error(), "the transfer from 127.0.0.1 stalled");
    EXPECT_FALSE(std::filesystem::exists(PartialOf(folder / "build.bin")));
}

TEST_F(HttpTest, AbortEndsARunningDownloadAtOnceAndDeletesItsFile) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "build.bin";
    const auto request = Http::Download(Url("/endless"), file);
    // Waiting for both the partial file and some progress makes sure that Abort meets a transfer
    // in full flow and not one still connecting.
    ASSERT_TRUE(
        WaitUntil([&] { return std::filesystem::exists(PartialOf(file)) && request->Progress() > 0; }));

    request->Abort();
    // Checked without waiting: the request is done, and its partial file gone, by the time Abort
    // returns. The status is 0 although the reply's headers had already come in.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(std::filesystem::exists(PartialOf(file)));

    // The request is done before the connection is closed, so the server's view is awaited
    // separately. The file is looked for again afterwards because a late write could have brought
    // it back.
    ASSERT_TRUE(WaitUntil([&] { return clientsGone_ == 1; })) << "the transfer itself stops too";
    EXPECT_FALSE(std::filesystem::exists(PartialOf(file))) << "and writes nothing back";
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HttpTest, ADroppedRequestIsAbortedAndItsFileDeleted) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "build.bin";
    auto get = Http::Get(Url("/endless"));
    auto download = Http::Download(Url("/endless"), file);
    ASSERT_TRUE(WaitUntil([&] { return get->Progress() > 0 && download->Progress() > 0; }));

    // These are the only references, so each reset aborts its transfer. The partial file must be
    // gone as soon as reset returns, with no waiting.
    get.reset();
    download.reset();
    EXPECT_FALSE(std::filesystem::exists(PartialOf(file)));
    // Both the plain get and the download have to hang up, hence 2.
    ASSERT_TRUE(WaitUntil([&] { return clientsGone_ == 2; }));
    EXPECT_FALSE(std::filesystem::exists(PartialOf(file)));
}

TEST(HttpAddress, WebAddressesOpenEverywhereAndStoreAddressesOnlyWhereAStoreAppIs) {
    struct Case {
        const char* url;
        bool web;    // openable with the web's handlers only (the desktop, the browser)
        bool store;  // openable with a store app too (the phone)
    };
    const Case cases[] = {
        {"http://example.com", true, true},
        {"https://example.com/news?id=3#top", true, true},
        {"HTTPS://Example.com/", true, true},
        {"http://127.0.0.1:8080/", true, true},
        {"http://[::1]/", true, true},
        {"market://details?id=com.korvalen.tallyfern", false, true},
        {"MARKET://details?id=com.evil", false, true},
        {"Market://details?id=com.evil", false, true},
        {"", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"/relative/page.html", false, false},
        {"example.com", false, false},
        {"ftp://example.com/", false, false},
        {"mailto:someone@example.com", false, false},
        {"intent://details?id=x", false, false},
        {"http://", false, false},
        {"https:///no-host", false, false},
        {"http:example.com", false, false},
        {"market://", false, false},
        {" http://example.com", false, false},
        {"http://exa mple.com", false, false},
        {"http://example.com/\n", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Http::IsOpenableAddress(c.url, AddressHandlers::Web), c.web) << '"' << c.url << '"';
        EXPECT_EQ(Http::IsOpenableAddress(c.url, AddressHandlers::WebAndStore), c.store)
            << '"' << c.url << '"';
    }
}

}  // namespace
}  // namespace engine
