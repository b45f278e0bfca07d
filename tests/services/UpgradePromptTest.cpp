// The upgrade prompt: its version comparison, and the alert it raises with the localized texts.

#include <compare>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "services/MobileNative.h"
#include "services/UpgradeTest.h"
#include "tests/services/MobileNativeFixture.h"

namespace {

using engine::LogLevel;
using platformtest::JavaCall;
using platformtest::RecordingAndroidInterop;

// For texts that must be valid. A function that returns a value cannot use ASSERT, so a text that
// fails to parse is reported and a default version takes its place.
AppVersion Parsed(const char* text) {
    std::string error;
    const std::optional<AppVersion> version = AppVersion::Parse(text, error);
    EXPECT_TRUE(version) << text << ": " << error;
    return version.value_or(AppVersion{});
}

TEST(AppVersionTest, VersionsCompareByComponentFromTheLeftAndAMissingComponentIsLowest) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    const Case ordered[] = {
        {"1.2", "1.2.0"},      {"1.2.0", "1.2.0.0"}, {"1.2.9", "1.10"},  {"1.2", "1.3"},  {"0.0", "0.1"},
        {"1.99.99.99", "2.0"}, {"1.2.3", "1.2.4"},   {"1.2.0", "1.2.1"}, {"9.9", "10.0"},
    };
    for (const Case& c : ordered) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        // Checked both ways round, so an ordering that says yes in either direction fails.
        EXPECT_LT(Parsed(c.lower), Parsed(c.higher));
        EXPECT_GT(Parsed(c.higher), Parsed(c.lower));
    }
    EXPECT_EQ(Parsed("1.2.3.4"), Parsed("1.2.3.4"));
    EXPECT_EQ(Parsed("01.002"), Parsed("1.2")) << "components are numbers";
}

TEST(AppVersionTest, OnlyTwoToFourDotSeparatedNonNegativeIntegersParse) {
    // 2147483648 is one more than a signed 32-bit integer holds and must be refused, not wrapped.
    // Signs, spaces, suffixes and full-width digits are refused too, though some number parsers
    // would take or skip them.
    for (const char* text : {"1", "1.2.3.4.5", "", ".", "1..2", "1.2.", ".1.2", "1.x", "-1.2", "1.-2", "+1.2",
                             " 1.2", "1.2 ", "v1.2", "1.2-beta", "1.2147483648", "１.２"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_EQ(AppVersion::Parse(text, error), std::nullopt);
        // The quotes are part of what is searched for, so even the empty text has to show up, as
        // "".
        EXPECT_NE(error.find(std::string("\"") + text + "\""), std::string::npos)
            << "names the text: " << error;
    }
}

// The app reports `appVersion` through the Java layer; the player's language is Chinese.
class UpgradePromptTest : public servicestest::MobileNativeFixture {
protected:
    UpgradePromptTest() {
        desktop.language = "ChineseSimplified";
        java.SetAnswer(kBridge, "getAppVersion", std::string("1.2"));
    }

    // The alert raised, if any.
    std::optional<JavaCall> Alert() const {
        // The result is a copy of the recorded call, so it stays usable after the call list is
        // cleared.
        const auto alerts = CallsOf("alert");
        if (alerts.empty()) return std::nullopt;
        // A second alert counts as a failure, so a test that raises another one clears the calls
        // first.
        EXPECT_EQ(alerts.size(), 1u);
        return *alerts.back();
    }
    std::vector<std::string> AlertTexts() const {
        const std::optional<JavaCall> alert = Alert();
        if (!alert) return {};
        std::vector<std::string> texts;
        // The arguments are the title, the message, the confirming button, the cancelling button
        // and a last text that is empty in these tests.
        for (std::size_t i = 0; i < 5; ++i) texts.push_back(alert->Arg<std::string>(i));
        return texts;
    }

    // Member initialisers run before the constructor body, so Android is already in place when the
    // body sets the app's version.
    platformtest::RecordingAndroidInterop& java = OnAndroid();
    std::vector<std::string> failures;
    // Holds a pointer to the fixture, so it must not be called after the test has ended.
    MobileNative::TextAction onUpdateFail = [this](const std::string& error) { failures.push_back(error); };
};

TEST_F(UpgradePromptTest, AppVersionOneTwoIsOfferedOneTwoZeroWithTheLocalizedTexts) {
    // Each empty text argument is filled in from the localized ones, with the offered version put
    // into the message.
    EXPECT_TRUE(
        MobileNative::UpgradeTest("", "", "", "", "1.2.0", "https://tallyfern.korvalen.com/", onUpdateFail));
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"发现新版本", "新版本 1.2.0 已发布，马上更新吧！",
                                                      "立即更新", "以后再说", ""}));
}

TEST_F(UpgradePromptTest, ConfirmingShowsTheStorePageWhoseFailureReachesTheCallersAction) {
    MobileNative::UpgradeTest("", "", "", "", "1.3", "https://tallyfern.korvalen.com/", onUpdateFail);
    const JavaCall alert = *Alert();
    // A reply takes effect in the next frame, hence the Frame() after each one.
    RecordingAndroidInterop::Reply(alert, "2");  // cancel: nothing
    Frame();
    EXPECT_TRUE(CallsOf("showApp").empty());

    // Answers the same alert again, so the cancelling reply must not have used up its callback.
    RecordingAndroidInterop::Reply(alert, "1");
    Frame();
    const auto showApp = CallsOf("showApp");
    ASSERT_EQ(showApp.size(), 1u);
    EXPECT_EQ(showApp[0]->Arg<std::string>(0), "https://tallyfern.korvalen.com/");
    // The text sent back for showApp is the error that the caller's action receives.
    RecordingAndroidInterop::Reply(*showApp[0], "no market app");
    Frame();
    EXPECT_EQ(failures, std::vector<std::string>{"no market app"});
}

TEST_F(UpgradePromptTest, NoUpgradeIsOfferedUnlessTheAppIsOlder) {
    // An equal version is no upgrade. 1.1.9 has more components than the app's 1.2, but the second
    // one, 1 against 2, decides before the third counts.
    for (const char* offered : {"1.2", "1.1.9", "0.9", "1.1"}) {
        SCOPED_TRACE(offered);
        EXPECT_FALSE(MobileNative::UpgradeTest("", "", "", "", offered, "", onUpdateFail));
    }
    EXPECT_EQ(Alert(), std::nullopt);
}

TEST_F(UpgradePromptTest, GivenTextsAreKeptAndOtherLanguagesReadTheEnglishOnes) {
    MobileNative::UpgradeTest("Update", "Get 2.0", "Yes", "No", "2.0", "https://x.example/", onUpdateFail);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Update", "Get 2.0", "Yes", "No", ""}));

    // Only simplified Chinese reads the Chinese texts; traditional Chinese gets the English ones
    // like any other language here.
    for (const char* language : {"English", "Japanese", "ChineseTraditional"}) {
        SCOPED_TRACE(language);
        calls.clear();
        desktop.language = language;
        MobileNative::UpgradeTest("", "", "", "", "2.0", "https://x.example/", onUpdateFail);
        EXPECT_EQ(AlertTexts(),
                  (std::vector<std::string>{"Update available", "Version 2.0 is out. Update now?", "Update",
                                            "Later", ""}));
    }
}

TEST_F(UpgradePromptTest, WithoutAVersionTheStoreListingIsRefreshedAndItsVersionAndPageAreUsed) {
    int refreshes = 0;
    // The three functions refresh the listing, give its version and give the address of its page.
    StoreListing::UseStoreListing({[&] { ++refreshes; }, [] { return std::string("1.4"); },
                                   [] { return std::string("market://details?id=com.korvalen.tallyfern"); }});
    // No version at all asks for a refresh, and the empty address is replaced by the listing's
    // page.
    EXPECT_TRUE(MobileNative::UpgradeTest("", "", "", "", std::nullopt, "", onUpdateFail));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(AlertTexts()[1], "新版本 1.4 已发布，马上更新吧！");
    RecordingAndroidInterop::Reply(*Alert(), "1");
    Frame();
    ASSERT_EQ(CallsOf("showApp").size(), 1u);
    EXPECT_EQ(CallsOf("showApp")[0]->Arg<std::string>(0), "market://details?id=com.korvalen.tallyfern");

    // An empty version is no request for fresh data, but still the listing's version.
    calls.clear();
    EXPECT_TRUE(MobileNative::UpgradeTest("", "", "", "", "", "", onUpdateFail));
    EXPECT_EQ(refreshes, 1);

    // A listing never read knows of version 0.0 only.
    StoreListing::UseStoreListing({});
    calls.clear();
    // 0.0 is below the app's 1.2, so there is nothing to offer.
    EXPECT_FALSE(MobileNative::UpgradeTest("", "", "", "", std::nullopt, "", onUpdateFail));
}

TEST_F(UpgradePromptTest, AVersionThatDoesNotParseIsLoggedAndOffersNothing) {
    EXPECT_FALSE(MobileNative::UpgradeTest("", "", "", "", "1.3-beta", "https://x.example/", onUpdateFail));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "MobileNative::Errpr parsing app version: the offered version \"1.3-beta\""));

    java.SetAnswer(kBridge, "getAppVersion", std::string("dev"));
    // Without the reset, an app version read earlier could still be in use instead of the new
    // answer.
    MobileNative::ResetForTests();
    EXPECT_FALSE(MobileNative::UpgradeTest("", "", "", "", "9.9", "https://x.example/", onUpdateFail));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "MobileNative::Errpr parsing app version: the app's version \"dev\""));
    // An unreadable version on either side means no offer, even where the other side is as high as
    // 9.9.
    EXPECT_EQ(Alert(), std::nullopt);
}

TEST_F(UpgradePromptTest, TheDebugSwitchWritesTheComparisonAndTheAlert) {
    MobileNative::debugLog = true;
    // The two calls cover both outcomes: 1.2.0 is above the app's 1.2 and raises the alert, while
    // 1.2 is equal and only logs its comparison.
    MobileNative::UpgradeTest("", "", "", "", "1.2.0", "https://x.example/", onUpdateFail);
    MobileNative::UpgradeTest("", "", "", "", "1.2", "https://x.example/", onUpdateFail);
    EXPECT_TRUE(log.Contains(LogLevel::Debug,
                             "MobileNative::UpgradeTest(appVersion:1.2 newVersion:1.2.0 needUpgrade:True)"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug,
                             "MobileNative::UpgradeTest(appVersion:1.2 newVersion:1.2 needUpgrade:False)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Debug, "MobileNative::Alert(发现新版本, 新版本 1.2.0 已发布，马上更新吧！)"));
}

}  // namespace
