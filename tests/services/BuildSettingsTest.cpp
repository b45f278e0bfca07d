/*
 * Checks the build's answers row by row from tables: the channel in the version setting decides
 * the test build and the sign-on, and the language of a fake desktop decides whether the build
 * counts as Chinese. Each row changes the input and asks again, so an answer kept from an earlier
 * row would show as a mismatch.
 */
#include "services/BuildSettings.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/engine/platform/RecordingSystemServices.h"
#include "tests/services/BuildAssets.h"

namespace {

TEST(BuildSettingsTest, TheChannelDecidesTestBuildAndThirdPartySignOn) {
    struct Case {
        const char* channel;
        bool testBuild;
        bool thirdPartySignOn;
    };
    // The match is exact, case included: "Test" and "" are not the test channel and fall to
    // third-party sign-on.
    const Case cases[] = {
        {"korvalen", false, false}, {"appstore", false, false}, {"googleplay", false, false},
        {"test", true, false},      {"oppo", false, true},      {"4399", false, true},
        {"Test", false, true},      {"", false, true},
    };
    servicestest::BuildAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        assets.WriteVersionSetting(c.channel, "1.0");
        EXPECT_EQ(BuildSettings::TestBuild(), c.testBuild);
        EXPECT_EQ(BuildSettings::IsThirdPartySignOn(), c.thirdPartySignOn);
    }
}

TEST(BuildSettingsTest, IsChineseForSimplifiedChineseOrChineseOfNoNamedKind) {
    struct Case {
        const char* language;
        bool chinese;
    };
    const Case cases[] = {
        {"ChineseSimplified", true}, {"Chinese", true},   {"ChineseTraditional", false},
        {"English", false},          {"Japanese", false}, {"Unknown", false},
    };
    platformtest::FakeDesktop desktop;
    platformtest::RecordingSystemServices::Install(desktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        desktop.language = c.language;
        EXPECT_EQ(BuildSettings::IsChinese(), c.chinese);
    }
    // The fake is a local variable, so it is uninstalled before it goes out of scope.
    engine::platform::SystemServices::Install(nullptr);
}

}  // namespace
