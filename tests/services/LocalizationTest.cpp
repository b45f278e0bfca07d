/*
 * Looks texts up with both the system language and the table file under the test's control. A text
 * comes from the language's own section, else from the English one, else the key itself is
 * returned with a warning. Writing a table through the assets helper drops what was loaded, so the
 * next lookup reads the new file.
 */
#include "services/Localization.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "tests/engine/platform/RecordingSystemServices.h"
#include "tests/services/BuildAssets.h"

namespace {

using engine::LogLevel;

// Holds one example of each gap: a key that English alone has, a section lacking a key, a section
// that is a string, and a text that is a number.
constexpr const char* kTable = R"({
    "Chinese": {"btn-ok": "确定", "btn-cancel": "取消"},
    "English": {"btn-ok": "OK", "btn-cancel": "Cancel", "only-english": "English only"},
    "French": {"btn-ok": "D'accord"},
    "German": "Ja",
    "Japanese": {"btn-ok": 5}
})";

// The system's language is the test's to set.
class LocalizationTest : public testing::Test {
protected:
    LocalizationTest() { platformtest::RecordingSystemServices::Install(desktop); }
    ~LocalizationTest() override { engine::platform::SystemServices::Install(nullptr); }

    // Stays installed for the whole test, so setting its language is enough to change what the
    // next lookup sees.
    platformtest::FakeDesktop desktop;
    servicestest::BuildAssets assets;
    engine::LogCapture log;
};

TEST_F(LocalizationTest, TextsComeInTheSystemLanguageAndInEnglishWhereItHasNone) {
    assets.Write("Localization/strings.json", kTable);
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"ChineseSimplified", "btn-ok", "确定"},
        {"Chinese", "btn-cancel", "取消"},
        {"ChineseSimplified", "only-english", "English only"},
        {"ChineseTraditional", "btn-ok", "OK"},  // no section of its own
        {"English", "btn-ok", "OK"},
        {"French", "btn-ok", "D'accord"},
        {"French", "btn-cancel", "Cancel"},
        {"German", "btn-ok", "OK"},    // its section is not an object of texts
        {"Japanese", "btn-ok", "OK"},  // its text is not a text
        {"Unknown", "btn-ok", "OK"},
    };
    // The table is written once and the language alone changes, so the language has to be asked
    // for at each lookup.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        desktop.language = c.language;
        EXPECT_EQ(Localization::Text(c.key), c.text);
    }
    // The English fallback does not hide a malformed entry: the log must still name it.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"German\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Japanese\" \"btn-ok\""));
}

TEST_F(LocalizationTest, AKeyWithNoTextShowsItselfWithAWarningNamingIt) {
    desktop.language = "ChineseSimplified";
    for (const char* table : {"", kTable, "not JSON", R"(["Chinese"])"}) {  // "": no table at all
        SCOPED_TRACE(table);
        engine::LogCapture lookupLog;
        // The first round writes nothing and so runs without a file; each later round replaces the
        // table of the one before.
        if (*table) assets.Write("Localization/strings.json", table);
        EXPECT_EQ(Localization::Text("no-such-key"), "no-such-key");
        EXPECT_TRUE(lookupLog.Contains(LogLevel::Warning, "\"no-such-key\""));
    }
}

TEST_F(LocalizationTest, TheShippedTableHasTheVersionCheckTextsInChineseAndEnglish) {
    // Replaces the fixture's empty folder before the first lookup, so no table has been loaded
    // from there.
    engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    for (const char* key : {"network-error", "server-maintain", "upgrade-popup", "btn-ok", "btn-cancel"}) {
        SCOPED_TRACE(key);
        desktop.language = "ChineseSimplified";
        const std::string chinese = Localization::Text(key);
        desktop.language = "English";
        const std::string english = Localization::Text(key);
        // A missing text would come back as its key, and a missing Chinese one as the English
        // text, so these three checks rule out both fallbacks.
        EXPECT_NE(chinese, key);
        EXPECT_NE(english, key);
        EXPECT_NE(chinese, english);
        if (std::string_view(key) == "upgrade-popup") {
            EXPECT_NE(chinese.find("{0}"), std::string::npos) << "the new version's place";
            EXPECT_NE(english.find("{0}"), std::string::npos) << "the new version's place";
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
