/*
 * Feeds short texts and one very deeply nested one to the JSON helpers and checks both the result
 * and the reason given for a refusal. A refusal comes back as an empty result plus an explanation
 * in `problem`, so the tests look for a fragment of that explanation. The last test covers the
 * excerpts, whose byte limit does not count the added ellipsis.
 */
#include "engine/io/JsonText.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr JsonLimits kLimits{1000, 4};

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, ParsesUnderTheCapsAndRefusesWithAReasonOtherwise) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  // nullptr: it parses
    };
    // The size cases count the quotes too: 998 + 2 = 1000 bytes pass, 999 + 2 = 1001 do not.
    // Objects and arrays share one depth count, so two objects around three arrays make 5 levels.
    const Case cases[] = {
        {"at the depth cap", Nested(4), nullptr},
        {"brackets in strings do not count", R"(["[[[[[[\"{{{{{"])", nullptr},
        {"at the size cap", '"' + std::string(998, 'x') + '"', nullptr},
        {"one level deeper", Nested(5), "nested deeper than 4 levels"},
        {"deep inside an object", R"({"a":{"b":[[[1]]]}})", "nested deeper than 4 levels"},
        {"one byte over", '"' + std::string(999, 'x') + '"', "its 1001 bytes are over the limit of 1000"},
        {"a number out of range", R"({"crystal":1e400})", "out_of_range.406"},
        {"a negative one", "[-1e999]", "out_of_range.406"},
        {"not JSON", "{\"a\":", "parse_error"},
        {"empty", "", "parse_error"},
        {"not UTF-8", "[\"\xff\"]", "parse_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const std::optional<nlohmann::json> parsed = ParseJson(c.text, kLimits, problem);
        EXPECT_EQ(parsed.has_value(), c.problem == nullptr) << problem;
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST(JsonText, AHostileDepthFarBeyondTheCapIsRefusedWithoutBuildingIt) {
    // At about 400,000 bytes the text stays below the size cap of 1 << 20, so it is the depth that
    // gets it refused.
    const std::string text = R"({"source":"a","url":"b","interval":)" + Nested(200000) + "}";
    std::string problem;
    EXPECT_FALSE(ParseJson(text, {1 << 20, 32}, problem));
    EXPECT_NE(problem.find("nested deeper than 32"), std::string::npos) << problem;
    EXPECT_FALSE(ParseJsonMembers(text, 32, {"source"}, problem));
}

TEST(JsonText, ThePartialParseBuildsOnlyTheNamedTopLevelMembers) {
    std::string problem;
    // The outer `pad` is dropped while the one inside `stage_progress` stays: the names select
    // members of the outer object, not nested ones.
    const std::string text =
        R"({"crystal":70,"pad":")" + std::string(5000, 'x') + R"(","stage_progress":{"pad":1},"n":[1]})";
    const std::optional<nlohmann::json> parsed =
        ParseJsonMembers(text, 4, {"crystal", "stage_progress"}, problem);
    ASSERT_TRUE(parsed) << problem;
    EXPECT_EQ(*parsed, nlohmann::json::parse(R"({"crystal":70,"stage_progress":{"pad":1}})"));
    EXPECT_FALSE(ParseJsonMembers(R"({"crystal":1e400})", 4, {"crystal"}, problem));
    EXPECT_NE(problem.find("out_of_range"), std::string::npos) << problem;
}

TEST(JsonText, ExcerptsAreShortOneLineAndValidUtf8) {
    EXPECT_EQ(Excerpt("short"), "short");
    EXPECT_EQ(Excerpt(std::string(100, 'a'), 10), "aaaaaaaaaa…");
    // Each of these characters takes 3 bytes, so 7 bytes hold two whole ones.
    EXPECT_EQ(Excerpt("字林奇旅", 7), "字林…") << "never half a character";
    EXPECT_EQ(Excerpt("a\nb\rc"), "a b c");
    // The literal is split because `\xffa` would be read as one hex escape.
    EXPECT_EQ(Excerpt("\xff"
                      "a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(JsonExcerpt(nlohmann::json::parse(R"({"interval":[[1,2],"x"]})")),
              R"({"interval":[[1,2],"x"]})");
    EXPECT_EQ(JsonExcerpt(nlohmann::json(std::string(500, 'z')), 5), "\"zzzz…");
}

}  // namespace
}  // namespace engine
