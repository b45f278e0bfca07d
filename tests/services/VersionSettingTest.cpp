#include "services/VersionSetting.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "tests/services/BuildAssets.h"

namespace {

using engine::LogLevel;

class VersionSettingTest : public testing::Test {
protected:
    // The loops below write several times within one test and count on the next Get() to show the
    // latest text.
    void Write(const std::string& json) { assets.Write("Settings/VersionSetting.json", json); }

    servicestest::BuildAssets assets;
    engine::LogCapture log;
};

TEST_F(VersionSettingTest, WithoutAnAssetTheDefaultsNameNoServerButTheLoopback) {
    const VersionSetting& settings = VersionSetting::Get();
    EXPECT_EQ(settings.lumenhallID.size(), 8u);
    EXPECT_EQ(settings.channel, "korvalen");
    EXPECT_EQ(settings.bundleVersion, "0.1");
    EXPECT_FALSE(settings.showLog);
    EXPECT_EQ(settings.launcher, LauncherType::dev);
    EXPECT_EQ(settings.ServerURL(), std::nullopt);
    EXPECT_EQ(settings.ServerURL(LauncherType::production), std::nullopt);
    EXPECT_EQ(settings.ServerURL(LauncherType::local), "http://127.0.0.1:8080/");
}

TEST_F(VersionSettingTest, TheLauncherPicksItsOwnHostOnPort8080) {
    struct Case {
        const char* launcher;
        LauncherType type;
        const char* url;
    };
    const Case cases[] = {
        {"production", LauncherType::production, "http://version.example.com:8080/"},
        {"test", LauncherType::test, "http://test.example.com:8080/"},
        {"dev", LauncherType::dev, "http://10.0.0.7:8080/"},
        {"local", LauncherType::local, "http://localhost:8080/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        // Every asset names all four hosts and only the launcher changes, so picking the wrong
        // host gives a wrong address rather than none.
        Write(std::string(R"({"lumenhallID": "0a1b2c3d", "channel": "test", "bundleVersion": "2.3",
                 "showLog": true, "launcher": ")") +
              c.launcher + R"(", "productionHost": "version.example.com", "testHost": "test.example.com",
                 "devHost": "10.0.0.7", "localHost": "localhost"})");
        const VersionSetting& settings = VersionSetting::Get();
        EXPECT_EQ(settings.lumenhallID, "0a1b2c3d");
        EXPECT_EQ(settings.channel, "test");
        EXPECT_EQ(settings.bundleVersion, "2.3");
        EXPECT_TRUE(settings.showLog);
        EXPECT_EQ(settings.launcher, c.type);
        EXPECT_EQ(settings.ServerURL(), c.url);
        // The name and the type must lead back to each other.
        EXPECT_EQ(LauncherTypeNamed(LauncherTypeName(c.type)), c.type);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(VersionSettingTest, AnUnknownLauncherKeepsTheDefaultWithAWarningNamingIt) {
    // These are pieces of JSON, quotes included, so the last one is a number. "Production" shows
    // that upper and lower case matter.
    for (const char* launcher : {R"("staging")", R"("Production")", "1"}) {
        SCOPED_TRACE(launcher);
        engine::LogCapture readLog;
        Write(std::string(R"({"launcher": )") + launcher + "}");
        EXPECT_EQ(VersionSetting::Get().launcher, LauncherType::dev);
        EXPECT_TRUE(readLog.Contains(LogLevel::Warning, "\"launcher\""));
    }
}

TEST_F(VersionSettingTest, AnEmptyOrMalformedHostMeansNoServer) {
    struct Case {
        const char* host;
        std::optional<std::string> url;
        bool warned;
    };
    // A host is a bare name, because the scheme, port 8080 and the slash are added to it. One that
    // brings its own port, scheme, path or query is refused with a warning, while an empty one
    // simply means no server.
    const Case cases[] = {
        {"", std::nullopt, false},
        {"version.example.com", "http://version.example.com:8080/", false},
        {"version.example.com:9000", std::nullopt, true},
        {"http://version.example.com", std::nullopt, true},
        {"example.com/api", std::nullopt, true},
        {"example.com?x=1", std::nullopt, true},
        {"two words", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        engine::LogCapture readLog;
        Write(std::string(R"({"launcher": "production", "productionHost": ")") + c.host + R"("})");
        EXPECT_EQ(VersionSetting::Get().ServerURL(), c.url);
        EXPECT_EQ(readLog.Contains(LogLevel::Warning, "\"productionHost\""), c.warned);
    }
}

TEST(ShippedVersionSettingTest, TheDesktopBuildNamesNoServerForItsLauncher) {
    engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    // Drops settings read by an earlier test, so that the shipped asset is really read. The same
    // reset at the end keeps its values from reaching later tests.
    engine::Settings<VersionSetting>::ResetForTests();
    engine::LogCapture log;
    EXPECT_EQ(VersionSetting::Get().ServerURL(), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the shipped asset reads cleanly";
    engine::Settings<VersionSetting>::ResetForTests();
    engine::Resources::SetRoot({});
}

}  // namespace
