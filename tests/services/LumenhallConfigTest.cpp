#include "services/LumenhallConfig.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/LogCapture.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "services/Promotion.h"
#include "services/ServerPath.h"
#include "tests/services/BuildAssets.h"

namespace {

using engine::LogLevel;
using Json = nlohmann::json;

// The case tables below write this version out as "2.3" and use "2.4" as a version that does not
// match, so a change here has to be made there too.
constexpr const char* kBundleVersion = "2.3";

// A build of the maker's own channel at version kBundleVersion, on a fresh install.
class LumenhallConfigTest : public testing::Test {
protected:
    // Runs before the test body, so the first ParseJson already finds a channel and a version.
    // BadRepliesKeepTheLastGoodConfigurationAndNeverThrow relies on korvalen being a channel that
    // turns Multi on.
    LumenhallConfigTest() { assets.WriteVersionSetting("korvalen", kBundleVersion); }
    // Documents with an "ad" key hand settings to Promotion, whose static state would otherwise
    // outlast the test.
    ~LumenhallConfigTest() override { Promotion::ResetForTests(); }

    // Stores a good document and checks that it took.
    static void StoreGoodDocument(const std::string& document) {
        // A failed ASSERT returns from this helper alone, and the calling test carries on with its
        // next statement.
        ASSERT_EQ(LumenhallConfig::ParseJson(document), std::nullopt);
        // The empty error is not enough by itself: ParseJson also returns nullopt for a reply it
        // could not parse. The stored text shows that this document was taken.
        ASSERT_EQ(LumenhallConfig::configJson(), document);
    }

    servicestest::BuildAssets assets;
    // Collects messages over the whole test. Loops that must tell one case's messages from
    // another's open a further LogCapture of their own.
    engine::LogCapture log;
};

// Pairs a reader with a name for failure messages. The name also picks out ShowRealname, whose
// default differs from the others.
struct Switch {
    const char* name;
    bool (*read)();
};
// A switch has its default checked by the first test only if it has a row here.
const Switch kSwitches[] = {
    {"ShowAds", LumenhallConfig::ShowAds},
    {"ShowOfflineAds", LumenhallConfig::ShowOfflineAds},
    {"ShowForcedAds", LumenhallConfig::ShowForcedAds},
    {"ShowExtraBonus", LumenhallConfig::ShowExtraBonus},
    {"ShowFreeGold", LumenhallConfig::ShowFreeGold},
    {"ShowRealname", LumenhallConfig::ShowRealname},
    {"ShareEnable", LumenhallConfig::ShareEnable},
    {"BindAccountEnable", LumenhallConfig::BindAccountEnable},
    {"WechatShareEnable", LumenhallConfig::WechatShareEnable},
};

TEST_F(LumenhallConfigTest, BeforeAnyConfigurationEveryValueAndSwitchHasItsDefault) {
    EXPECT_EQ(LumenhallConfig::configJson(), "");
    EXPECT_EQ(LumenhallConfig::NewestVersion(), "0.0");
    EXPECT_EQ(LumenhallConfig::ShareURL(), "");
    // The default is spelt exactly so, and a document that sends the same text is treated as
    // bringing no code.
    EXPECT_EQ(LumenhallConfig::CountryCode(), "unknow");
    EXPECT_EQ(LumenhallConfig::ServerTime(), 0);
    EXPECT_EQ(LumenhallConfig::ServerDate(), "01/01/0001 00:00:00");
    EXPECT_EQ(LumenhallConfig::FullBuild(), "");
    EXPECT_EQ(LumenhallConfig::PatchBuild(), "");
    EXPECT_TRUE(LumenhallConfig::Multi());
    EXPECT_EQ(LumenhallConfig::GameServer(), "");

    // A document that names no switch leaves them as with no document at all.
    for (const char* document : {"", R"({"version": "1.0"})"}) {
        SCOPED_TRACE(document);
        // The empty string stands for no document at all: its first character is the terminator,
        // so the first pass parses nothing and reads the untouched state.
        if (*document) StoreGoodDocument(document);
        // The expected value is worked out from the name: true for eight switches, false for
        // ShowRealname.
        for (const Switch& s : kSwitches)
            EXPECT_EQ(s.read(), std::string_view(s.name) != "ShowRealname") << s.name;
    }
}

TEST_F(LumenhallConfigTest, ADocumentIsStoredWholeAndItsKnownKeysEachUnderTheirOwnKey) {
    // Json keeps object keys sorted, so the dumped text begins with "ad" and not with "version".
    // The order of keys in the text therefore differs from the order of the intake.
    const std::string document = Json{
        {"version", "3.1"},
        {"shareurl", "https://share.example/s"},
        {"countrycode", "KR"},
        {"servertime", 1717171717},
        {"serverdate", "06/01/2024 12:08:37"},
        {"ad", R"({"source": "a", "url": "b"})"},
        {"build", "http://builds.example/full#apk"},
        {"patch", "http://builds.example/patch"},
        {"multi", "0"},
        {"noads", "1"}}.dump();
    StoreGoodDocument(document);
    EXPECT_EQ(LumenhallConfig::NewestVersion(), "3.1");
    EXPECT_EQ(LumenhallConfig::ShareURL(), "https://share.example/s");
    EXPECT_EQ(LumenhallConfig::CountryCode(), "KR");
    EXPECT_EQ(LumenhallConfig::ServerTime(), 1717171717);
    EXPECT_EQ(LumenhallConfig::ServerDate(), "06/01/2024 12:08:37");
    EXPECT_EQ(LumenhallConfig::FullBuild(), "http://builds.example/full#apk");
    EXPECT_EQ(LumenhallConfig::PatchBuild(), "http://builds.example/patch");
    // The default is on, so off here can only come from the "multi" key.
    EXPECT_FALSE(LumenhallConfig::Multi());
    EXPECT_FALSE(LumenhallConfig::ShowAds()) << "a further key is read from the stored document";
    EXPECT_EQ(LumenhallConfig::GameServer(), "") << "no document key feeds it";
    // A key of the wrong type logs a warning, so a count of zero shows that the intake ran through
    // without rejecting one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(LumenhallConfigTest, ACountryCodeOfUnknowKeepsTheCodeStoredBefore) {
    StoreGoodDocument(R"({"countrycode": "KR"})");
    // The document itself is still stored, as the helper checks; just its country code is passed
    // over. A later real code replaces "KR" as usual.
    StoreGoodDocument(R"({"countrycode": "unknow"})");
    EXPECT_EQ(LumenhallConfig::CountryCode(), "KR");
    StoreGoodDocument(R"({"countrycode": "JP"})");
    EXPECT_EQ(LumenhallConfig::CountryCode(), "JP");
}

TEST_F(LumenhallConfigTest, TheAdSettingsGoToThePromotionBannerInTheirTurn) {
    // Settings that are taken show up in this scene as a "BuildSettings" node carrying the
    // Promotion component.
    engine::Scene scene;
    // An interval longer than any time since the banner could last have been shown: the banner takes the
    // settings and downloads nothing.
    const std::string ad =
        R"({"source": "http://promo.example/banner.png", "url": "http://promo.example/", "interval": "999999999"})";

    // "serverdate" must be a string and comes before "ad" in the intake, so the number 5 stops
    // ParseJson before the banner settings are handed over.
    EXPECT_TRUE(LumenhallConfig::ParseJson(Json{{"serverdate", 5}, {"ad", ad}}.dump()).has_value());
    EXPECT_EQ(scene.Find("BuildSettings"), nullptr) << "the intake ended before \"ad\"";

    // The same settings without the bad key now get through, which shows that the value of "ad"
    // was not what held them back.
    StoreGoodDocument(Json{{"ad", ad}}.dump());
    const engine::Node* mount = scene.Find("BuildSettings");
    ASSERT_NE(mount, nullptr);
    EXPECT_NE(mount->GetComponent<Promotion>(), nullptr);
    EXPECT_FALSE(engine::Prefs().HasKey(Promotion::kDateKey)) << "not due: nothing was downloaded";
}

TEST_F(LumenhallConfigTest, AHostilePromotionDocumentCostsOnlyTheBannerAndTheRestOfTheIntakeGoesOn) {
    engine::Scene scene;
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::pair<std::string, bool> ads[] = {
        {R"({"source":"a","url":"b","interval":)" + deep + "}", false},
        {R"({"source":"a","url":"b","interval":1e400})", false},
        // Readable, with an interval that is no number: the default interval, and a warning that quotes
        // only the start of it.
        {R"({"source":"a","url":"b","interval":[[["\u00e9)" + std::string(100000, 'x') + R"("]]]})", true},
    };
    for (const auto& [ad, downloads] : ads) {
        SCOPED_TRACE(ad.substr(0, 50));
        engine::Prefs().DeleteAll();
        Promotion::ResetForTests();
        const std::string reply =
            Json{{"ad", ad}, {"build", "https://example.com/b"}, {"patch", "p"}, {"multi", "0"}}.dump();
        EXPECT_EQ(LumenhallConfig::ParseJson(reply), std::nullopt);
        EXPECT_EQ(LumenhallConfig::FullBuild(), "https://example.com/b");
        EXPECT_EQ(LumenhallConfig::PatchBuild(), "p");
        EXPECT_FALSE(LumenhallConfig::Multi());
        EXPECT_EQ(engine::Prefs().HasKey(Promotion::kDateKey), downloads);
    }
    for (const engine::LogLine& line : log.Lines()) EXPECT_LT(line.text.size(), 400u) << line.text;
}

TEST_F(LumenhallConfigTest, ServerTimeKeepsTheLowThirtyTwoBitsOfTheInteger) {
    struct Case {
        // Held as Json so that a case keeps its own signedness: the last but one is stored as
        // unsigned, the negative one as signed.
        Json time;
        std::int32_t stored;
    };
    // Bits above the thirty-second are dropped: 4294967297 is 2^32 + 1 and leaves 1. The value
    // 2^31 leaves just the top bit set, which reads as -2147483648, and sixty-four set bits leave
    // thirty-two, which read as -1.
    const Case cases[] = {
        {(std::int64_t{1} << 32) + 1, 1},
        {-1, -1},
        {std::int64_t{1} << 31, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<std::uint64_t>::max(), -1},  // above the signed range: read unsigned
        {0x7fffffff, 0x7fffffff},
    };
    // No two neighbouring cases expect the same number, so a value left over from the previous
    // document would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.dump());
        StoreGoodDocument(Json{{"servertime", c.time}}.dump());
        EXPECT_EQ(LumenhallConfig::ServerTime(), c.stored);
    }
}

// Each known key in intake order, a good value for it, and how its stored value reads back.
struct KnownKey {
    const char* key;
    Json good;
    // A value of a JSON type the key does not accept. "servertime" wants an integer, so its wrong
    // value is the string "77"; the other keys want strings.
    Json wrong;
    std::function<std::string()> read;  // none for "ad", which is handed over, not stored
    std::string readWhenGood;
    // What the reader gives if the intake stopped before this key. It is the default, except for
    // "multi", which the test switches off beforehand.
    std::string readBefore;
};

// The rows must stay in the order in which ParseJson takes the keys, because the test below uses a
// row's index as its place in the intake.
std::vector<KnownKey> KnownKeysInOrder() {
    return {
        {"version", "3.1", 31, [] { return LumenhallConfig::NewestVersion(); }, "3.1", "0.0"},
        {"shareurl", "https://s.example/", Json::object(), [] { return LumenhallConfig::ShareURL(); },
         "https://s.example/", ""},
        {"countrycode", "KR", nullptr, [] { return LumenhallConfig::CountryCode(); }, "KR", "unknow"},
        {"servertime", 77, "77", [] { return std::to_string(LumenhallConfig::ServerTime()); }, "77", "0"},
        {"serverdate", "06/01/2024 12:08:37", Json::array({"06/01/2024"}),
         [] { return LumenhallConfig::ServerDate(); }, "06/01/2024 12:08:37", "01/01/0001 00:00:00"},
        {"ad", R"({"source": "a", "url": "b"})", Json::object({{"source", "a"}}), nullptr, "", ""},
        {"build", "http://b.example/full", true, [] { return LumenhallConfig::FullBuild(); },
         "http://b.example/full", ""},
        {"patch", "http://b.example/patch", 1.5, [] { return LumenhallConfig::PatchBuild(); },
         "http://b.example/patch", ""},
        {"multi", "1", 1, [] { return std::string(LumenhallConfig::Multi() ? "on" : "off"); }, "on", "off"},
    };
}

// Spoils one key per round and expects the intake to split there. With "servertime" wrong, at
// index 3, the version, share address and country code read as new, and the keys from "servertime"
// on read as before.
TEST_F(LumenhallConfigTest, AKeyOfTheWrongTypeEndsTheIntakeAfterTheKeysBeforeIt) {
    const std::vector<KnownKey> keys = KnownKeysInOrder();
    for (std::size_t wrong = 0; wrong < keys.size(); ++wrong) {
        SCOPED_TRACE(keys[wrong].key);
        // An empty store brings the values back to their defaults. Without it, values taken in an
        // earlier round would still be there and keys past the bad one would look as if they had
        // been read.
        engine::InstallPrefs(engine::PreferenceStore::InMemory());
        LumenhallConfig::Multi(false);  // so that reaching "multi" shows
        Json document;
        // The keys after the bad one get good values, so finding them unread shows that the intake
        // stopped and did not merely skip one key.
        for (std::size_t i = 0; i < keys.size(); ++i)
            document[keys[i].key] = i == wrong ? keys[i].wrong : keys[i].good;
        const std::string text = document.dump();
        engine::LogCapture wrongTypeLog;

        const std::optional<std::string> error = LumenhallConfig::ParseJson(text);

        ASSERT_TRUE(error.has_value());
        // The quotes are part of the search, so "ad" is not found inside some longer word of the
        // message.
        EXPECT_NE(error->find(std::string("\"") + keys[wrong].key + "\""), std::string::npos) << *error;
        EXPECT_TRUE(wrongTypeLog.Contains(LogLevel::Warning, std::string("\"") + keys[wrong].key + "\""));
        EXPECT_EQ(LumenhallConfig::configJson(), text) << "the document itself is stored first";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // "ad" has no reader, and calling an empty std::function would throw.
            if (!keys[i].read) continue;
            EXPECT_EQ(keys[i].read(), i < wrong ? keys[i].readWhenGood : keys[i].readBefore) << keys[i].key;
        }
    }
}

TEST_F(LumenhallConfigTest, ServerTimeMustBeAWholeNumber) {
    // A numeric string is not converted, a fraction is not cut to 1, and null does not count as a
    // missing key: the three are reported as key errors.
    for (const Json& time : {Json("1717171717"), Json(1.5), Json(nullptr)}) {
        SCOPED_TRACE(time.dump());
        EXPECT_TRUE(LumenhallConfig::ParseJson(Json{{"servertime", time}}.dump()).has_value());
        EXPECT_EQ(LumenhallConfig::ServerTime(), 0);
    }
}

TEST_F(LumenhallConfigTest, MultiIsOffForZeroOrForTheBundleVersionAndOnOtherwise) {
    struct Case {
        const char* document;
        bool multi;
    };
    // The value is compared as text with "0" and with the bundle version. Anything else turns
    // Multi on, including the empty string and a document without the key.
    const Case cases[] = {
        {R"({})", true},
        {R"({"multi": "0"})", false},
        {R"({"multi": "2.3"})", false},
        {R"({"multi": "1"})", true},
        {R"({"multi": "2.4"})", true},
        {R"({"multi": ""})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Starting from the opposite value proves that the document set the result, even where it
        // has no "multi" key.
        LumenhallConfig::Multi(!c.multi);
        StoreGoodDocument(c.document);
        EXPECT_EQ(LumenhallConfig::Multi(), c.multi);
    }
}

TEST_F(LumenhallConfigTest, WithNoUsableDocumentMultiFollowsTheChannelAndNothingElseChanges) {
    struct Case {
        const char* channel;
        bool multi;
    };
    // Three channel names turn Multi on. The comparison minds case, so "Korvalen" counts as a
    // different channel.
    const Case cases[] = {{"korvalen", true}, {"appstore", true}, {"googleplay", true},
                          {"test", false},    {"oppo", false},    {"Korvalen", false}};
    const std::string good = R"({"version": "3.1", "countrycode": "KR", "multi": "1"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Rewritten in each round over the fixture's setting, so ParseJson has to go by the
        // channel as it stands now.
        assets.WriteVersionSetting(c.channel, kBundleVersion);
        StoreGoodDocument(good);
        // Must follow the good document, whose own "multi" of "1" would otherwise overwrite this
        // opposite value.
        LumenhallConfig::Multi(!c.multi);

        EXPECT_EQ(LumenhallConfig::ParseJson(""), std::nullopt);

        EXPECT_EQ(LumenhallConfig::Multi(), c.multi);
        EXPECT_EQ(LumenhallConfig::configJson(), good);
        EXPECT_EQ(LumenhallConfig::NewestVersion(), "3.1");
        EXPECT_EQ(LumenhallConfig::CountryCode(), "KR");
    }
}

// The object is the first level and the arrays add depth - 1 more, so Nested(3) holds "deep":
// [[]]. The depth must be at least 2, since with 1 no value would follow the key.
std::string Nested(int depth) {
    return R"({"version": "9.9", "deep": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST_F(LumenhallConfigTest, BadRepliesKeepTheLastGoodConfigurationAndNeverThrow) {
    struct Case {
        const char* what;
        std::string reply;
        // True where the text does not parse or exceeds a limit. Empty text, and valid JSON that
        // is not an object, are turned down without this message.
        bool parseFailureLogged;
    };
    // The padding alone is as long as the limit, so the text around it takes the reply over,
    // although it is otherwise well formed.
    const std::string huge =
        R"({"version": "9.9", "pad": ")" + std::string(kMaxServerReplyBytes, 'x') + R"("})";
    // Where a reply carries a version it is "9.9", so taking one by mistake would show in
    // NewestVersion. The byte 0xff cannot occur in UTF-8.
    const Case cases[] = {
        {"empty", "", false},
        {"blank", "  \n", true},
        {"not JSON", "<html>502 Bad Gateway</html>", true},
        {"cut short", R"({"version": "9.9", )", true},
        {"an array", R"([{"version": "9.9"}])", false},
        {"a string", R"("{\"version\": \"9.9\"}")", false},
        {"a number", "42", false},
        {"null", "null", false},
        {"not UTF-8", "{\"version\": \"9.9\xff\"}", true},
        {"over 1 MiB", huge, true},
        {"nested 33 deep", Nested(kMaxServerReplyDepth + 1), true},
    };
    const std::string good = R"({"version": "3.1", "noads": "1"})";
    StoreGoodDocument(good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture replyLog;
        // Switched off first, so that finding it on below shows the rejected reply made Multi
        // follow the channel.
        LumenhallConfig::Multi(false);

        std::optional<std::string> error;
        // The variable is declared outside because the macro runs its statement in a scope of its
        // own.
        EXPECT_NO_THROW(error = LumenhallConfig::ParseJson(c.reply));

        EXPECT_EQ(error, std::nullopt) << "no key was read, so there is no key error";
        EXPECT_EQ(LumenhallConfig::configJson(), good);
        EXPECT_EQ(LumenhallConfig::NewestVersion(), "3.1");
        EXPECT_FALSE(LumenhallConfig::ShowAds()) << "the stored switches still read";
        EXPECT_TRUE(LumenhallConfig::Multi()) << "set from the channel, korvalen";
        EXPECT_EQ(replyLog.Contains(LogLevel::Debug, "ParseJson Failed! "), c.parseFailureLogged);
    }
}

// The limit is inclusive: this depth is accepted, while the table above has one level more
// refused.
TEST_F(LumenhallConfigTest, ADocumentNestedToTheLimitIsTaken) {
    StoreGoodDocument(Nested(kMaxServerReplyDepth));
    EXPECT_EQ(LumenhallConfig::NewestVersion(), "9.9");
}

// The keys differ in sense. "noads" turns its switch off with "1", the next four with "0", and
// those five also with the bundle version. "realname" works the other way round: the bundle
// version turns it on.
TEST_F(LumenhallConfigTest, SwitchesTurnOffForEveryVersionOrForTheBundleVersionOnly) {
    struct Case {
        const char* key;
        // Held as Json so that a number can be tried where a string is expected; the number 1 is
        // not treated as the text "1".
        Json value;
        bool (*read)();
        bool on;
    };
    const Case cases[] = {
        {"noads", "1", LumenhallConfig::ShowAds, false},
        {"noads", "2.3", LumenhallConfig::ShowAds, false},
        {"noads", "2.4", LumenhallConfig::ShowAds, true},
        {"noads", "0", LumenhallConfig::ShowAds, true},
        {"noads", 1, LumenhallConfig::ShowAds, true},  // not a string: matches nothing
        {"offlineads", "0", LumenhallConfig::ShowOfflineAds, false},
        {"offlineads", "2.3", LumenhallConfig::ShowOfflineAds, false},
        {"offlineads", "1", LumenhallConfig::ShowOfflineAds, true},
        {"forceads", "0", LumenhallConfig::ShowForcedAds, false},
        {"forceads", "2.3", LumenhallConfig::ShowForcedAds, false},
        {"forceads", "2.4", LumenhallConfig::ShowForcedAds, true},
        {"extrabonus", "0", LumenhallConfig::ShowExtraBonus, false},
        {"extrabonus", "2.3", LumenhallConfig::ShowExtraBonus, false},
        {"extrabonus", "1", LumenhallConfig::ShowExtraBonus, true},
        {"freegold", "0", LumenhallConfig::ShowFreeGold, false},
        {"freegold", "2.3", LumenhallConfig::ShowFreeGold, false},
        {"freegold", "1", LumenhallConfig::ShowFreeGold, true},
        {"realname", "2.3", LumenhallConfig::ShowRealname, true},
        {"realname", "2.4", LumenhallConfig::ShowRealname, false},
        {"realname", "1", LumenhallConfig::ShowRealname, false},
        {"share", "1", LumenhallConfig::ShareEnable, true},
        {"share", "yes", LumenhallConfig::ShareEnable, true},
        {"share", "0", LumenhallConfig::ShareEnable, false},
        {"share", "", LumenhallConfig::ShareEnable, false},
        {"share", 1, LumenhallConfig::ShareEnable, false},
        {"bindaccount", "7", LumenhallConfig::BindAccountEnable, true},
        {"bindaccount", "0", LumenhallConfig::BindAccountEnable, false},
        {"bindaccount", "on", LumenhallConfig::BindAccountEnable, false},  // does not read as a number: 0
        {"bindaccount", 1, LumenhallConfig::BindAccountEnable, false},
        {"wechat", "1", LumenhallConfig::WechatShareEnable, true},
        {"wechat", "0", LumenhallConfig::WechatShareEnable, false},
        {"wechat", "true", LumenhallConfig::WechatShareEnable, false},
        {"wechat", 1, LumenhallConfig::WechatShareEnable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // The new document replaces the stored one whole, so a switch set by an earlier row has no
        // effect on this one.
        StoreGoodDocument(Json{{c.key, c.value}}.dump());
        EXPECT_EQ(c.read(), c.on);
    }
}

TEST_F(LumenhallConfigTest, TypedReadsGiveTheDefaultForAMissingKeyAndNothingForAnotherType) {
    // None of these keys belongs to the intake, so their mixed types cause no key error and the
    // document is stored.
    StoreGoodDocument(Json{
        {"name", "text"},
        {"count", "42"},
        {"negative", "-7"},
        {"tooBig", "2147483648"},
        {"ratio", "1.5"},
        {"exponent", "2e3"},
        {"word", "abc"},
        {"padded", " 42"},
        {"plus", "+5"},
        {"infinite", "inf"},
        {"empty", ""},
        {"number", 5},
        {"object", Json::object()},
        {"null", nullptr}}.dump());

    struct StringCase {
        const char* key;
        std::optional<std::string> value;
    };
    // Three outcomes are kept apart: a string gives its text, even when empty, a missing key gives
    // the fallback, and a present value of another type, null included, gives nullopt.
    for (const StringCase& c : {StringCase{"name", "text"}, StringCase{"empty", ""},
                                StringCase{"missing", "fallback"}, StringCase{"number", std::nullopt},
                                StringCase{"object", std::nullopt}, StringCase{"null", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LumenhallConfig::GetString(c.key, "fallback"), c.value);
    }

    struct IntCase {
        const char* key;
        std::int32_t value;
    };
    // The default 9 is for a missing key alone. Other text must be a whole int32 from end to end
    // or it reads as 0: "2147483648" is one past the largest value, "1.5" is not cut to 1, and a
    // leading space or plus sign is refused.
    for (const IntCase& c :
         {IntCase{"count", 42}, IntCase{"negative", -7}, IntCase{"missing", 9}, IntCase{"tooBig", 0},
          IntCase{"ratio", 0}, IntCase{"word", 0}, IntCase{"padded", 0}, IntCase{"plus", 0},
          IntCase{"empty", 0}, IntCase{"number", 0}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LumenhallConfig::GetInt(c.key, 9), c.value);
    }

    struct FloatCase {
        const char* key;
        float value;
    };
    // Exponents are accepted and "inf" is not. The expected numbers have exact binary forms, so
    // comparing with plain equality is sound.
    for (const FloatCase& c :
         {FloatCase{"ratio", 1.5f}, FloatCase{"exponent", 2000.f}, FloatCase{"count", 42.f},
          FloatCase{"missing", 0.25f}, FloatCase{"word", 0.f}, FloatCase{"infinite", 0.f},
          FloatCase{"empty", 0.f}, FloatCase{"number", 0.f}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LumenhallConfig::GetFloat(c.key, 0.25f), c.value);
    }
    // A default written with six fixed decimals would come back as zero, so this value shows that
    // its full precision is kept.
    EXPECT_EQ(LumenhallConfig::GetFloat("missing", 1e-7f), 1e-7f) << "the default's text reads back exactly";
}

TEST_F(LumenhallConfigTest, AnUnreadableStoredDocumentGivesTheDefaultWithTheParseFailure) {
    for (const char* stored : {"{broken", "[1, 2]", ""}) {
        SCOPED_TRACE(stored);
        engine::LogCapture readLog;
        // This setter stores text without parsing it, which is how an unreadable document gets in;
        // ParseJson would have kept the old one.
        LumenhallConfig::configJson(stored);
        EXPECT_EQ(LumenhallConfig::GetString("share", "fallback"), "fallback");
        // Just "{broken" fails to parse. "[1, 2]" is valid JSON but no object, and the empty text
        // counts as no document, so both give the default without a message.
        EXPECT_EQ(readLog.Contains(LogLevel::Debug, "ParseJson Failed! "),
                  std::string_view(stored) == "{broken");
    }
}

}  // namespace
