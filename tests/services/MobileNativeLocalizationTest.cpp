// The native bridge's own texts by language, from the shipped table and from broken ones.

#include <string>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/platform/SystemServices.h"
#include "services/MobileNative.h"
#include "tests/engine/platform/RecordingSystemServices.h"

namespace {

using engine::LogLevel;

// Reads texts through MobileNative::GetLocalization with the language taken from a fake desktop.
// The desktop is installed once and changed afterwards, so a new language counts from the next
// lookup without another reset.
class MobileNativeLocalizationTest : public testing::Test {
protected:
    MobileNativeLocalizationTest() {
        platformtest::RecordingSystemServices::Install(desktop);
        engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
        // Forgets the table an earlier test may have loaded; without this the lookups could answer
        // from that one instead of the shipped file.
        MobileNative::ResetForTests();
    }
    ~MobileNativeLocalizationTest() override {
        engine::platform::SystemServices::Install(nullptr);
        engine::Resources::SetRoot({});
        MobileNative::ResetForTests();
    }

    // The table the lookups read from now on.
    void UseTable(const char* content) {
        // A null content writes nothing but also removes nothing: a table written earlier in the
        // same test stays in the folder.
        if (content) assets.WriteFile("MobileNativeStrings.json", content);
        engine::Resources::SetRoot(assets.Path());
        MobileNative::ResetForTests();
    }

    platformtest::FakeDesktop desktop;
    engine::TemporaryFolder assets;
    engine::LogCapture log;
};

TEST_F(MobileNativeLocalizationTest,
       TheShippedTableSpeaksChineseAndEnglishAndEveryOtherLanguageReadsEnglish) {
    struct Case {
        const char* language;
        const char* title;
    };
    // Simplified Chinese shares the Chinese texts, while Traditional Chinese falls back to English
    // like French does.
    const Case cases[] = {
        {"Chinese", "发现新版本"},       {"ChineseSimplified", "发现新版本"},
        {"English", "Update available"}, {"ChineseTraditional", "Update available"},
        {"French", "Update available"},  {"Unknown", "Update available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        desktop.language = c.language;
        EXPECT_EQ(MobileNative::GetLocalization("UpgradeTitle"), c.title);
    }
    for (const char* language : {"Chinese", "English"}) {
        desktop.language = language;
        for (const char* key :
             {"UpgradeTitle", "UpgradeMessage", "UpgradeConfirmLabel", "UpgradeCancelLabel"})
            EXPECT_NE(MobileNative::GetLocalization(key), "") << language << " " << key;
        // The message has to keep its "{0}" mark in both languages; a translation that drops it
        // fails here.
        EXPECT_NE(MobileNative::GetLocalization("UpgradeMessage").find("{0}"), std::string::npos) << language;
    }
    // Falling back to English is normal and must stay silent, so the French and Unknown rows above
    // add no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(MobileNativeLocalizationTest, AMissingOrBrokenTableOrEntryGivesNoTextAndIsLogged) {
    struct Case {
        const char* table;  // nullptr: there is none
        const char* language;
        const char* warning;
    };
    // The row without a table has to stay first, because the rows share one folder and later ones
    // leave a file there. The French rows show that the fallback is English alone: the warning
    // names English, and a Chinese text is not used in its place.
    const Case cases[] = {
        {nullptr, "English", "\"MobileNativeStrings\" is missing"},
        {"{\"English\": {\"UpgradeTitle\": ", "English", "\"MobileNativeStrings\" is no JSON"},
        {"[\"UpgradeTitle\"]", "English", "\"MobileNativeStrings\" is no JSON object"},
        {"{\"English\": \"Update\"}", "English", "has no English section of texts"},
        {"{\"English\": {\"UpgradeTitle\": 5}}", "English", "has no English text \"UpgradeTitle\""},
        {"{\"English\": {\"UpgradeLabel\": \"Update\"}}", "French", "has no English text \"UpgradeTitle\""},
        {"{\"Chinese\": {\"UpgradeTitle\": \"发现新版本\"}}", "French", "has no English section of texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table ? c.table : "no table");
        // A capture per row keeps a warning from an earlier row from satisfying this one.
        engine::LogCapture caseLog;
        UseTable(c.table);
        desktop.language = c.language;
        EXPECT_EQ(MobileNative::GetLocalization("UpgradeTitle"), "");
        EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, c.warning));
    }
}

TEST_F(MobileNativeLocalizationTest, ATableIsReadOnceEvenWhenItIsMissing) {
    UseTable(nullptr);
    EXPECT_EQ(MobileNative::GetLocalization("UpgradeTitle"), "");
    // The file appears after the failed lookup and without a reset, so the next lookup must still
    // give no text and add no second warning.
    assets.WriteFile("MobileNativeStrings.json", R"({"English": {"UpgradeTitle": "Update"}})");
    EXPECT_EQ(MobileNative::GetLocalization("UpgradeTitle"), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
