// What the desktop has of the platform: no Java layer, no leaderboard service, and SDL's own services
// without a window; and how the system's locale is named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AndroidInterop.h"
#include "engine/platform/Leaderboard.h"
#include "engine/platform/SystemServices.h"

namespace {

using engine::platform::AndroidInterop;
using engine::platform::JavaValue;
using engine::platform::Leaderboard;
using engine::platform::SystemServices;

TEST(DesktopPlatformTest, TheJavaLayerAndTheLeaderboardServiceAreNotThereAndNeverAnswer) {
    // Installing nullptr puts the desktop's implementation back, so the test does not depend on
    // what an earlier one installed.
    AndroidInterop::Install(nullptr);
    AndroidInterop& java = AndroidInterop::Current();
    EXPECT_FALSE(java.Available());
    EXPECT_EQ(java.GetStatic("com.example.Constants", "VALUE"), JavaValue{});
    EXPECT_EQ(java.CallStatic("com.example.Bridge", "getName", {1}), JavaValue{});
    EXPECT_EQ(java.New("com.example.Builder", {}), nullptr);
    EXPECT_EQ(java.Proxy("com.example.Listener", [](auto, const auto&) { return JavaValue{}; }), nullptr);
    bool ran = false;
    // ran would turn true at once if the step were run in place on the calling thread.
    java.RunOnUiThread([&ran] { ran = true; });
    EXPECT_FALSE(ran);

    Leaderboard::Install(nullptr);
    Leaderboard& service = Leaderboard::Current();
    int answers = 0;
    // The generic parameter pack lets one lambda fit the callbacks of all three requests, whatever
    // arguments they take, so a single count covers them.
    const auto answered = [&answers](auto&&...) { ++answers; };
    EXPECT_FALSE(service.Available());
    EXPECT_FALSE(service.IsAuthenticated());
    service.Authenticate(answered);
    service.ReportScore(12, "board.stars", answered);
    service.LoadScores("board.stars", answered);
    service.ShowLeaderboardUI();
    EXPECT_TRUE(service.Friends().empty());
    EXPECT_EQ(answers, 0);
}

// A headless run brings up no SDL video, so SDL has no clipboard for it: it keeps its own.
TEST(DesktopPlatformTest, WithoutAWindowSdlsServicesAreNotWindowedAndKeepTheirOwnClipboard) {
    SystemServices::Install(nullptr);
    SystemServices& desktop = SystemServices::Current();
    EXPECT_FALSE(desktop.Windowed());
    // A fresh instance starts empty, so the text read back below can only come from
    // SetClipboardText.
    EXPECT_EQ(desktop.ClipboardText(), "");
    desktop.SetClipboardText("画龙点睛");
    EXPECT_EQ(desktop.ClipboardText(), "画龙点睛");
    // Drops the instance that holds the text, so a later test starts with an empty clipboard.
    SystemServices::Install(nullptr);
}

// In these rows the country matters for Chinese alone: CN and SG give the simplified name, TW, HK
// and MO the traditional one, and no country gives plain Chinese. English is the same with US and
// without. The unlisted code "xx" and the empty one give "Unknown", not an empty name.
TEST(SystemLanguageTest, ALocaleIsNamedAsTheGameNamesLanguages) {
    struct Case {
        const char* language;
        const char* country;
        const char* name;
    };
    const Case cases[] = {
        {"zh", "CN", "ChineseSimplified"},
        {"zh", "SG", "ChineseSimplified"},
        {"zh", "TW", "ChineseTraditional"},
        {"zh", "HK", "ChineseTraditional"},
        {"zh", "MO", "ChineseTraditional"},
        {"zh", "", "Chinese"},
        {"en", "US", "English"},
        {"en", "", "English"},
        {"ja", "JP", "Japanese"},
        {"nb", "NO", "Norwegian"},
        {"af", "", "Afrikaans"},
        {"vi", "VN", "Vietnamese"},
        {"xx", "", "Unknown"},
        {"", "", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::platform::LanguageName(c.language, c.country), c.name)
            << c.language << "_" << c.country;
}

}  // namespace
