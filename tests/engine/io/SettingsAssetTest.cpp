/*
 * Checks how a settings struct is filled from its JSON asset: members that fit replace the
 * defaults, while those of a wrong type or range keep them and are named in a warning. The fixture
 * points Resources at a temporary folder, Write puts the JSON there, and
 * Settings<SampleSettings>::Get reads it through SampleSettings::Read. Get keeps its first result,
 * so a test has to write before its first Get and reset before it can see another text.
 */
#include "engine/io/SettingsAsset.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/JsonText.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

struct Entry {
    std::string key;
    int weight = 1;
};

struct SampleSettings {
    static constexpr std::string_view kAssetName = "SampleSettings";
    bool enabled = false;
    int rate = 60;
    float scale = 1.5f;
    std::string name = "default";
    std::vector<std::string> tags{"a"};
    std::vector<Entry> entries;

    static void Read(const SettingsReader& reader, SampleSettings& s) {
        reader.Read("enabled", s.enabled);
        reader.Read("rate", s.rate);
        reader.Read("scale", s.scale);
        reader.Read("name", s.name);
        reader.Read("tags", s.tags);
        reader.ReadList("entries", s.entries, [](const SettingsReader& r, Entry& e) {
            r.Read("key", e.key);
            r.Read("weight", e.weight);
        });
    }
};

class SettingsAssetTest : public testing::Test {
protected:
    SettingsAssetTest() { Resources::SetRoot(folder_.Path()); }
    // The body runs before folder_ and log_ are destroyed, so the root is dropped while folder_ is
    // still alive. Without the reset, the kept settings would reach the next test.
    ~SettingsAssetTest() override {
        Settings<SampleSettings>::ResetForTests();
        Resources::SetRoot({});
    }
    void Write(const std::string& json) const { folder_.WriteFile("Settings/SampleSettings.json", json); }

    TemporaryFolder folder_;
    LogCapture log_;
};

TEST_F(SettingsAssetTest, MembersOverrideTheDefaultsAndAreReadOnce) {
    Write(R"({"enabled": true, "rate": 30, "scale": 2, "name": "build", "tags": ["x", "y"],
              "entries": [{"key": "k1", "weight": 3}, 7, {"key": "k2"}]})");
    const SampleSettings& s = Settings<SampleSettings>::Get();
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.rate, 30);
    EXPECT_FLOAT_EQ(s.scale, 2);
    EXPECT_EQ(s.name, "build");
    EXPECT_EQ(s.tags, (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(s.entries.size(), 2u);  // the entry that is not an object is skipped
    EXPECT_EQ(s.entries[0].weight, 3);
    EXPECT_EQ(s.entries[1].weight, 1);

    Write(R"({"rate": 10})");
    EXPECT_EQ(Settings<SampleSettings>::Get().rate, 30) << "read once, kept for the process";
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsAssetTest, AWrongTypeKeepsItsDefaultAndNamesTheMember) {
    // 2.5 is a number but not a whole one, so the int keeps 60. One wrong element in tags rejects
    // the whole list, which leaves {"a"} and not {"x"}.
    Write(R"({"enabled": "yes", "rate": 2.5, "name": 4, "tags": ["x", 1], "scale": 0.25})");
    const SampleSettings& s = Settings<SampleSettings>::Get();
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.rate, 60);
    EXPECT_EQ(s.name, "default");
    EXPECT_EQ(s.tags, std::vector<std::string>{"a"});
    EXPECT_FLOAT_EQ(s.scale, 0.25f) << "the members that are right are still read";
    for (const char* member : {"\"enabled\"", "\"rate\"", "\"name\"", "\"tags\""})
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, std::string("Settings/SampleSettings: ") + member))
            << member;
}

TEST_F(SettingsAssetTest, AMissingOrBrokenAssetGivesTheDefaults) {
    const std::string texts[] = {
        "",
        "{not json",
        "[1, 2]",
        R"({"rate": 30, "scale": 1e400})",  // out of a double's range
        R"({"rate": 30, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",  // deep
        R"({"rate": 30, "pad": ")" + std::string(kAssetJsonLimits.maxBytes, 'x') + "\"}",     // large
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        Settings<SampleSettings>::ResetForTests();
        // The empty text stands for a missing asset: nothing is written. It has to be the first
        // row, because a file from an earlier row would still be there.
        if (!text.empty()) Write(text);
        // The last three texts carry a rate of 30, so 60 shows that a rejected text is dropped
        // whole, not read up to the bad part.
        EXPECT_EQ(Settings<SampleSettings>::Get().rate, 60);
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Settings/SampleSettings"));
    }
}

TEST_F(SettingsAssetTest, ANumberTheFieldCannotHoldKeepsTheDefault) {
    Write(R"({"rate": 4294967356, "scale": 1e300, "entries": [{"weight": -2147483649}]})");
    const SampleSettings& s = Settings<SampleSettings>::Get();
    EXPECT_EQ(s.rate, 60) << "not wrapped to 60 by chance: 2^32 + 60";
    EXPECT_FLOAT_EQ(s.scale, 1.5f);
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.entries[0].weight, 1);
    // The value alone proves nothing, since a wrapped 2^32 + 60 equals the default of 60; the
    // warning shows that the number was refused.
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"rate\" is 4294967356, out of range"));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"scale\" is 1e+300, out of range"));
}

}  // namespace
}  // namespace engine
