// The version server as a client meets it: the real binary on a free port, talked to over HTTP.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "tests/tools/version-server/ServerProcess.h"

namespace versionservertest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSamples = VERSION_SERVER_SAMPLES;
// The query the game's version check sends, unescaped as it sends it.
constexpr const char* kCheck =
    "/?id=5e8c1f3a&channel=test&version=0.1&lang=ChineseSimplified&tz=-3&platform=Android&relogin=False"
    "&runtime=local";

// Reads in binary mode so that the PNG and the exact reply bytes survive. A file that cannot be
// opened gives an empty string, which the callers' comparisons have to catch.
std::string Sample(const std::string& name) {
    std::ifstream in(kSamples / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts matches that do not overlap: "aa" occurs once in "aaa". `part` must not be empty, or the
// search would never move forward.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class VersionServerTest : public ::testing::Test {
protected:
    // Each server start truncates this file, so in tests that start several servers in turn the
    // text belongs to the latest one.
    fs::path Errors() const { return folder_ / "stderr.txt"; }
    std::string ErrorsText() const { return folder_.ReadFile("stderr.txt"); }

    engine::TemporaryFolder folder_;
};

// Runs one server per status. The status is chosen by flag, independently of the reply file, and
// may lie outside the standard HTTP codes, as 600 does.
TEST_F(VersionServerTest, VersionCheckAnswersWithTheChosenStatusOrNotAtAll) {
    struct Case {
        const char* status;
        const char* reply;
        int expected;  // 0: the connection closes without a reply
    };
    for (const Case& c : {Case{"200", "run.json", 200}, Case{"600", "upgrade.json", 600},
                          Case{"500", "maintenance.json", 500}, Case{"none", "run.json", 0}}) {
        SCOPED_TRACE(c.status);
        const ServerProcess server({"--reply", (kSamples / c.reply).string(), "--status", c.status},
                                   Errors());
        const auto result = server.Client().Get(kCheck);
        if (c.expected == 0) {
            EXPECT_FALSE(result);
            // Error::Read tells a connection that was accepted and then dropped from one that was
            // refused, which would be a connection error.
            EXPECT_EQ(result.error(), httplib::Error::Read);
        } else {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, c.expected);
            EXPECT_EQ(result->body, Sample(c.reply));
        }
        // Answered or not, the request reached the server.
        EXPECT_NE(ErrorsText().find(std::string("GET ") + kCheck), std::string::npos);
    }
}

TEST_F(VersionServerTest, ReplyBuiltFromFlagsCarriesTheConfigurationsKeys) {
    // The file's "9" differs from every command given by flag, so it is plain which source won.
    // The number in "servertime" shows that values are not turned into strings.
    const fs::path config = folder_.WriteFile(
        "config.json", R"({"Command": "9", "version": "0.2", "servertime": 1767225600, "multi": "0"})");
    struct Case {
        std::vector<std::string> flags;
        json expected;
    };
    // A braced list whose entries are all pairs starting with a string becomes a JSON object, so
    // each `expected` is an object. Comparing objects ignores the order of the keys.
    const std::vector<Case> cases = {
        {{}, {{"Command", "0"}, {"Message", ""}}},
        {{"--command", "1"}, {{"Command", "1"}, {"Message", ""}}},
        // The flags win over the file's own "Command"; other values keep their type.
        {{"--command", "2", "--message", "服务器升级中", "--config", config.string()},
         {{"Command", "2"},
          {"Message", "服务器升级中"},
          {"version", "0.2"},
          {"servertime", 1767225600},
          {"multi", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.dump());
        const ServerProcess server(c.flags, Errors());
        const auto result = server.Client().Get(kCheck);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        // Parsing without exceptions turns a malformed body into a discarded value, which equals
        // nothing, so the test fails at this comparison instead of throwing.
        EXPECT_EQ(json::parse(result->body, nullptr, false), c.expected);
    }
}

// The first client gives up after 200 ms of the one-second delay. The second has the default limit
// of ten seconds and must get the full reply, which also shows that an abandoned request does not
// upset the server.
TEST_F(VersionServerTest, DelayHoldsTheAnswerPastAnImpatientClient) {
    const ServerProcess server({"--reply", (kSamples / "run.json").string(), "--delay", "1"}, Errors());
    EXPECT_FALSE(server.Client(std::chrono::milliseconds(200)).Get(kCheck));

    // The clock starts at the second request, so time spent on the first one cannot make the delay
    // look long enough.
    const auto sent = std::chrono::steady_clock::now();
    const auto result = server.Client().Get(kCheck);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, Sample("run.json"));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
}

TEST_F(VersionServerTest, RequestLogHoldsEveryRequestLineWithItsQueryAndKeepsEarlierLines) {
    // The line written beforehand shows that the server appends to its log and does not truncate
    // it.
    const fs::path log = folder_.WriteFile("requests.log", "GET /earlier\n");
    {
        // The inner scope ends the server, and its destructor waits for the exit, before the log
        // is compared.
        const ServerProcess server({"--log", log.string()}, Errors());
        auto client = server.Client();
        ASSERT_TRUE(client.Get(kCheck));
        ASSERT_TRUE(client.Get("/store/apps/details?id=com.korvalen.tallyfern"));
        // ASSERT_TRUE on a result asks only that some reply came, whatever its status, so an
        // unknown path may be refused and must still be logged.
        ASSERT_TRUE(client.Get("/nowhere?x=1"));
    }
    EXPECT_EQ(folder_.ReadFile(log),
              std::string("GET /earlier\nGET ") + kCheck +
                  "\nGET /store/apps/details?id=com.korvalen.tallyfern\nGET /nowhere?x=1\n");
    EXPECT_EQ(ErrorsText(), "");  // with --log, nothing of the requests goes to stderr
}

TEST_F(VersionServerTest, BuildDownloadsWholeOrBreaksOffHalfWay) {
    // The odd length fixes how the half is rounded: 100001 / 2 gives 50000 bytes in the cut
    // transfer.
    std::string bytes(100001, '\0');
    // The values run 0, 7, 14 and so on, wrapping at 251: index 36 gives 252 % 251 = 1. The
    // pattern repeats only every 251 bytes, so chunks lost or swapped at round sizes show up in
    // the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    const fs::path build = folder_.WriteFile("tallyfern.apk", bytes);
    const ServerProcess server({"--build", build.string()}, Errors());

    const auto whole = server.Client().Get("/build/tallyfern.apk");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Length"), "100001");
    EXPECT_EQ(whole->body, bytes);

    std::string received;
    std::string announcedLength;
    // This overload hands over the body in pieces, which keeps the bytes that came before the
    // break; the result of a failed request carries no response to read them from.
    const auto cut = server.Client().Get(
        "/build/tallyfern.apk?cut=1",
        [&](const httplib::Response& response) {
            // The headers arrive before the body. Announcing the full length is what lets the
            // client notice that the body is short.
            announcedLength = response.get_header_value("Content-Length");
            // Returning true lets the transfer go on; false would cancel it from the client's side
            // and make the failure checked below meaningless.
            return true;
        },
        [&](const char* data, std::size_t length) {
            received.append(data, length);
            return true;
        });
    EXPECT_FALSE(cut);  // the client sees the transfer fail, not a short file that looks whole
    EXPECT_EQ(announcedLength, "100001");
    EXPECT_EQ(received, bytes.substr(0, 50000));
}

TEST_F(VersionServerTest, StorePageAndPictureAreTheFilesGiven) {
    const ServerProcess server({"--store-page", (kSamples / "store-page.html").string(), "--picture",
                                (kSamples / "banner.png").string()},
                               Errors());
    struct Case {
        const char* path;
        const char* contentType;
        const char* sample;
    };
    // The store path carries a query, so the server has to choose the file by the path in front of
    // it.
    for (const Case& c : {Case{"/store/apps/details?id=com.korvalen.tallyfern", "text/html; charset=utf-8",
                               "store-page.html"},
                          Case{"/picture/banner.png", "image/png", "banner.png"}}) {
        SCOPED_TRACE(c.path);
        const auto result = server.Client().Get(c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType);
        EXPECT_EQ(result->body, Sample(c.sample));
    }
}

// A server started without files still runs, and each path says which flag would supply its file.
// The build path is tried with and without the cut query, as both need the same file.
TEST_F(VersionServerTest, PathWithoutItsFileAnswers404NamingTheFlag) {
    const ServerProcess server({}, Errors());
    for (const auto& [path, flag] : std::vector<std::pair<std::string, std::string>>{
             {"/build/tallyfern.apk", "--build"},
             {"/build/tallyfern.apk?cut=1", "--build"},
             {"/store/apps/details?id=com.korvalen.tallyfern", "--store-page"},
             {"/picture/banner.png", "--picture"}}) {
        SCOPED_TRACE(path);
        const auto result = server.Client().Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        EXPECT_NE(result->body.find(flag), std::string::npos) << result->body;
    }
}

TEST_F(VersionServerTest, ReplyThatIsNotJsonIsServedAsItIsWithOneWarning) {
    const std::string broken = "<html>维护中</html>";
    const ServerProcess server({"--reply", folder_.WriteFile("broken.json", broken).string()}, Errors());
    // Two requests are needed: a server that warned at each answer would reach a count of 2 and
    // fail the check below.
    for (int i = 0; i < 2; ++i) {
        const auto result = server.Client().Get(kCheck);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body, broken);
    }
    EXPECT_EQ(Count(ErrorsText(), "is not JSON"), 1U) << ErrorsText();
}

// RunToExit gives -1 for a server that starts serving, so a bad flag that is accepted fails the
// comparison with 2. Its output joins stdout and stderr, so the test does not settle which of them
// carries the message.
TEST_F(VersionServerTest, BadCommandLinesExitWith2NamingTheFlag) {
    const std::string missing = (folder_ / "missing.json").string();
    const std::string notAnObject = folder_.WriteFile("list.json", "[1, 2]").string();
    const std::string run = (kSamples / "run.json").string();
    struct Case {
        std::vector<std::string> flags;
        std::string names;  // part of the message
        bool usage;         // command-line mistakes show the usage; unreadable files do not
    };
    // The values sit just outside what is allowed: 70000 is above the highest port, 65535; "80x"
    // starts with a number but does not end as one; 42 has too few digits for an HTTP status. The
    // store page is given a folder, which exists but cannot be read as a file.
    const std::vector<Case> cases = {
        {{"--verbose"}, "unknown argument \"--verbose\"", true},
        {{"--port"}, "--port needs a value", true},
        {{"--port", "70000"}, "--port \"70000\"", true},
        {{"--port", "80x"}, "--port \"80x\"", true},
        {{"--status", "ok"}, "--status \"ok\"", true},
        {{"--status", "42"}, "--status \"42\"", true},
        {{"--delay", "-1"}, "--delay \"-1\"", true},
        {{"--reply", run, "--message", "hi"}, "cannot be combined", true},
        {{"--reply", missing}, "--reply: cannot read \"" + missing + "\"", false},
        {{"--config", missing}, "--config: cannot read \"" + missing + "\"", false},
        {{"--config", notAnObject}, "--config: \"" + notAnObject + "\" is not a JSON object", false},
        {{"--build", missing}, "--build: cannot read \"" + missing + "\"", false},
        {{"--store-page", folder_.Path().string()}, "--store-page: cannot read", false},
        {{"--picture", missing}, "--picture: cannot read \"" + missing + "\"", false},
        {{"--log", (folder_ / "no-folder" / "requests.log").string()}, "--log: cannot write", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        std::string output;
        EXPECT_EQ(RunToExit(c.flags, output), 2);
        EXPECT_NE(output.find(c.names), std::string::npos) << output;
        // Compares two booleans, so the usage text must appear after a command-line mistake and
        // must be absent after a file error.
        EXPECT_EQ(output.find("usage:") != std::string::npos, c.usage) << output;
    }
}

// The samples are what a developer points the game at, so they must hold what the client reads.
TEST(VersionServerSamples, RepliesCarryTheKeysTheClientReads) {
    // Parsing and at() throw on malformed JSON or a missing key, and GoogleTest reports the
    // exception as a failure, so missing keys need no check of their own.
    const json run = json::parse(Sample("run.json"));
    EXPECT_EQ(run.at("Command"), "0");
    for (const auto& [key, value] : run.items())
        EXPECT_TRUE(key == "servertime" ? value.is_number_integer() : value.is_string()) << key;
    // The promotion settings travel as a JSON object inside a string, and point at this server's picture.
    const json ad = json::parse(run.at("ad").get<std::string>());
    EXPECT_EQ(ad.at("source"), "http://127.0.0.1:8080/picture/banner.png");
    EXPECT_TRUE(ad.at("url").is_string());
    EXPECT_TRUE(ad.at("interval").is_string());

    EXPECT_EQ(json::parse(Sample("maintenance.json")).at("Command"), "1");
    // The two upgrade samples must stay different: one build value ends in "#apk" and the other
    // does not, so both forms are at hand. The conversion to std::string throws if the value is
    // not a string.
    const std::string apk = json::parse(Sample("upgrade.json")).at("build");
    const std::string page = json::parse(Sample("upgrade-page.json")).at("build");
    EXPECT_TRUE(apk.ends_with("#apk")) << apk;
    EXPECT_FALSE(page.ends_with("#apk")) << page;
}

TEST(VersionServerSamples, StorePagesHoldTheVersionMarkupOrLackIt) {
    // The lazy (.+?) stops at the first closing tag, so several blocks on one line stay separate
    // matches. A dot does not match a line break, so the text of each block has to stay on one
    // line.
    const std::regex version(R"re(<div class="content" itemprop="softwareVersion">(.+?)</div>)re");
    const std::regex change(R"re(<div class="recent-change">(.+?)</div>)re");
    // The match results and the regex iterators refer into this string, so it must be a named
    // variable that outlives them.
    const std::string page = Sample("store-page.html");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(page, match, version));
    // The spaces around the version belong to the markup and are part of the match, so whoever
    // reads the version has to trim it.
    EXPECT_EQ(match[1], " 0.2 ");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), change), std::sregex_iterator()),
              2);

    // The bare page is the counterpart: both patterns must find nothing in it.
    const std::string bare = Sample("store-page-bare.html");
    EXPECT_FALSE(std::regex_search(bare, version));
    EXPECT_FALSE(std::regex_search(bare, change));
}

TEST(VersionServerSamples, BannerIsATwoToOnePng) {
    const std::string png = Sample("banner.png");
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. Stopping here keeps the reads below inside the string.
    ASSERT_GE(png.size(), 24U);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto bigEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        // Each step moves the value up by one byte and adds the next: 00 00 02 D0 gives 2 * 256 +
        // 208 = 720. Without the cast, a byte of 0x80 or more could be negative as a char and
        // overwrite the upper bits.
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(png[at + i]);
        return value;
    };
    const std::uint32_t width = bigEndian(16), height = bigEndian(20);  // from the IHDR chunk
    // A height of 0 has to be ruled out, as a picture of 0 by 0 would satisfy the two-to-one check
    // as well.
    EXPECT_GT(height, 0U);
    EXPECT_EQ(width, 2 * height);
}

}  // namespace
}  // namespace versionservertest
