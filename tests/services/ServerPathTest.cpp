/*
 * Runs ParseServerReply and ServerPath::Parse over tables of reply bodies, each row giving a text,
 * whether it is accepted and a fragment of the error expected otherwise. The first test works
 * right at and just past the size and depth limits, the second at which JSON shapes become a
 * Command and a Message.
 */
#include "services/ServerPath.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// A JSON object whose text is exactly `bytes` long.
std::string ObjectOfSize(std::size_t bytes) {
    // The frame is 11 characters, so 20 bytes would give 9 of padding. `bytes` must be at least
    // 11, as the unsigned subtraction wraps round below that.
    const std::string frame = R"({"pad": ""})";
    return R"({"pad": ")" + std::string(bytes - frame.size(), 'x') + R"("})";
}

std::string ArraysNested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ServerReplyTest, RepliesOverTheSizeOrDepthLimitAreRefusedBeforeParsing) {
    struct Case {
        const char* what;
        std::string text;
        bool read;
        const char* reason;  // a fragment of the error when refused
    };
    // Brackets inside a string are text, not nesting: the two string rows hold 100 and 103 of them
    // against a limit of 32 and must still be read. In the second, the escaped quote does not end
    // the string.
    const Case cases[] = {
        {"exactly 1 MiB", ObjectOfSize(kMaxServerReplyBytes), true, ""},
        {"one byte over 1 MiB", ObjectOfSize(kMaxServerReplyBytes + 1), false, "over the limit"},
        {"nested to the limit", ArraysNested(kMaxServerReplyDepth), true, ""},
        {"nested one deeper", ArraysNested(kMaxServerReplyDepth + 1), false, "deeper than 32"},
        {"brackets inside a string", R"({"a": ")" + std::string(100, '[') + R"("})", true, ""},
        {"brackets after an escaped quote", R"({"a": "\"[[[)" + std::string(100, '{') + R"("})", true, ""},
        {"empty", "", false, "parse error"},
        {"not JSON", "maintenance", false, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::optional<nlohmann::json> reply = ParseServerReply(c.text, error);
        EXPECT_EQ(reply.has_value(), c.read);
        // Searching for "" gives position 0, so this line checks the error's wording in the
        // refused rows only.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ServerPathTest, ReadsTheCommandAndMessageAndRefusesWhatIsNotARecordOfStrings) {
    struct Case {
        const char* body;
        std::optional<ServerPath> path;
        const char* reason;
    };
    // A missing key reads as an empty string and an extra one such as "version" is passed over,
    // but a value of another type is refused rather than converted.
    const Case cases[] = {
        {R"({"Command": "0", "Message": "", "version": "1.2"})", ServerPath{"0", ""}, ""},
        {R"({"Command": "2", "Message": "This build is withdrawn"})",
         ServerPath{"2", "This build is withdrawn"}, ""},
        {R"({"Command": "1"})", ServerPath{"1", ""}, ""},
        {R"({})", ServerPath{"", ""}, ""},
        {R"({"Command": 0})", std::nullopt, R"("Command" is a JSON number)"},
        {R"({"Command": "2", "Message": {"text": "x"}})", std::nullopt, R"("Message" is a JSON object)"},
        {R"([{"Command": "0"}])", std::nullopt, "is a JSON array, not an object"},
        {"null", std::nullopt, "is a JSON null"},
        {"", std::nullopt, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string error;
        const std::optional<ServerPath> path = ServerPath::Parse(c.body, error);
        // Must be fatal: the block below dereferences c.path as soon as `path` has a value.
        ASSERT_EQ(path.has_value(), c.path.has_value()) << error;
        if (path) {
            EXPECT_EQ(path->Command, c.path->Command);
            EXPECT_EQ(path->Message, c.path->Message);
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
