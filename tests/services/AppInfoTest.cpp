// The store page reader: what it finds in a page, and its reads of the local version server's store page,
// at most one a day and one at a time.
#include "services/AppInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/io/Prefs.h"
#include "engine/io/SettingsAsset.h"
#include "services/BuildSettings.h"
#include "services/MobileNative.h"
#include "services/StorePage.h"
#include "tests/services/LocalVersionServer.h"

namespace {

using engine::LogLevel;
using servicestest::LocalVersionServer;

const std::string kSamples = VERSION_SERVER_SAMPLES;
// The shipped BundleIdentifier, which the desktop reports as the package id.
constexpr const char* kDetails = "/store/apps/details?id=com.korvalen.tallyfern";

// Today as "app_update_date" holds it.
std::string TodayText() {
    // The calendar date is the local one, counted in days from 1970-01-01 and written in
    // hexadecimal: 2025-01-01 is day 20089, so "4e79". tm_year counts from 1900 and tm_mon from 0,
    // hence the two additions. Building sys_days from the date fields keeps the zone's offset from
    // shifting the day.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::sys_days day{std::chrono::year(local.tm_year + 1900) / (local.tm_mon + 1) /
                                    local.tm_mday};
    return fmt::format("{:x}", day.time_since_epoch().count());
}

TEST(AppInfoStorePageTest, FindsTheVersionAndTheNotesAsThePatternsDo) {
    const std::string version = R"(<div class="content" itemprop="softwareVersion">)";
    const std::string note = R"(<div class="recent-change">)";
    struct Case {
        const char* name;
        std::string page;
        std::string version;
        std::string whatsNew;
    };
    // The text between the marker and its closing tag must hold at least one character and no line
    // end. So in "</div>2.0</div>" the first tag is taken as text and the second closes it, giving
    // "</div>2.0". The version is trimmed, while a note keeps its blanks. The line of two million
    // characters has no closing tag and must end in an empty result, not in exhausted stack.
    const std::vector<Case> cases = {
        {"trimmed", "<p>\n" + version + " \t1.4.2 </div>\n</p>", "1.4.2", ""},
        {"the first of two", version + "1.5</div>" + version + "1.6</div>", "1.5", ""},
        {"the nearest closing tag", version + "1.5</div></div>", "1.5", ""},
        {"one character at least", version + "</div>2.0</div>", "</div>2.0", ""},
        {"not across a line end", version + "1.4\n</div>", "", ""},
        {"not across a carriage return", version + "1.4\r</div>", "", ""},
        {"a later line still counts", version + "1.4\n" + version + "1.7</div>", "1.7", ""},
        {"other markup is not it", R"(<div class='content' itemprop='softwareVersion'>1.4</div>)", "", ""},
        {"every note, each with a line feed", note + "新增关卡</div><p/>" + note + " 修复问题 </div>", "",
         "新增关卡\n 修复问题 \n"},
        {"a broken note is skipped", note + "a\nb</div>\n" + note + "c</div>", "", "c\n"},
        {"an endless line", version + std::string(2'000'000, 'x'), "", ""},
        {"an empty page", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StorePage read = StorePage::Read(c.page);
        EXPECT_EQ(read.version, c.version);
        EXPECT_EQ(read.whatsNew, c.whatsNew);
    }
}

// The shipped build settings (the package id) and a fresh store reader whose site is a local server.
class AppInfoTest : public servicestest::ServerTest {
protected:
    // The reader's state is static, so what an earlier test left is dropped before this fixture
    // subscribes. The handler captures this fixture and must not be called after it is gone.
    AppInfoTest() {
        Forget();
        AppInfo::onAppInfoUpdated.Add([this] { ++updates; });
    }
    ~AppInfoTest() override { Forget(); }

    // Call it before the read, which takes its address from storeSite. The server belongs to the
    // fixture, and the reference stays good if another one is started.
    const LocalVersionServer& ServeStorePage(const std::string& sample) {
        const LocalVersionServer& server = Serve({"--store-page", kSamples + "/" + sample});
        AppInfo::storeSite = server.Site();
        return server;
    }
    // One read, run until it has said it is over.
    bool Read() {
        // The count is taken before the call because a read that needs no request announces its
        // end inside GetAppInfo. Taken afterwards, it would already include that announcement and
        // the wait would run out.
        const int before = updates;
        AppInfo::GetAppInfo();
        return RunUntil([&] { return updates > before; });
    }

    // Counts the announcements that a read is over, whether it succeeded or failed.
    int updates = 0;

private:
    static void Forget() {
        AppInfo::ResetForTests();
        MobileNative::ResetForTests();
        engine::Settings<BuildSettings>::ResetForTests();
    }
};

TEST_F(AppInfoTest, AReadKeepsTheListingAndSaysSoWhenItEnds) {
    const LocalVersionServer& server = ServeStorePage("store-page.html");
    AppInfo::GetAppInfo();
    // The request is answered while frames run, so the call itself must return without an
    // announcement.
    EXPECT_EQ(updates, 0) << "not before the page has come";
    ASSERT_TRUE(RunUntil([&] { return updates == 1; }));

    EXPECT_EQ(server.Requests(), std::vector<std::string>{kDetails});
    EXPECT_EQ(AppInfo::storeID(), "com.korvalen.tallyfern");
    EXPECT_EQ(AppInfo::url(), "market://details?id=com.korvalen.tallyfern");
    EXPECT_EQ(AppInfo::version(), "0.2");
    EXPECT_EQ(AppInfo::whatsNew(), "新增二十个关卡。\n修复了提示按钮偶尔无响应的问题。\n");
    EXPECT_EQ(engine::Prefs().GetString(AppInfo::kUpdateDateKey), TodayText());

    // The upgrade prompt reads the same listing.
    const StoreListing listing = AppInfo::Listing();
    EXPECT_EQ(listing.version(), "0.2");
    EXPECT_EQ(listing.url(), "market://details?id=com.korvalen.tallyfern");
}

TEST_F(AppInfoTest, ASecondReadOnTheSameDayAsksNothingAndSaysSoAtOnce) {
    const LocalVersionServer& server = ServeStorePage("store-page.html");
    ASSERT_TRUE(Read());
    AppInfo::Listing().refresh();
    // No frame has run since refresh(), so the second announcement was made within the call. The
    // frames that follow let a request sent by mistake show up in the server's log.
    EXPECT_EQ(updates, 2);
    Run(0.5);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(AppInfoTest, APageWithoutTheMarkupKeepsOnlyTheIdAndIsReadAgain) {
    const LocalVersionServer& server = ServeStorePage("store-page-bare.html");
    ASSERT_TRUE(Read());
    EXPECT_EQ(AppInfo::storeID(), "com.korvalen.tallyfern");
    EXPECT_EQ(AppInfo::version(), "0.0");
    EXPECT_EQ(AppInfo::whatsNew(), "");
    // Without a stored day the next read on the same day is not held back, which the second
    // request below confirms.
    EXPECT_FALSE(engine::Prefs().HasKey(AppInfo::kUpdateDateKey));
    ASSERT_TRUE(Read());
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(AppInfoTest, AnEarlierOrUnreadableDayIsReadAgain) {
    const LocalVersionServer& server = ServeStorePage("store-page.html");
    std::size_t reads = 0;
    // "4e20" is day 20000, 2024-10-04, and "0" is 1970-01-01; the rest cannot be read as a day. A
    // successful read stores today again, so the old value is put back in before each read, and
    // the expected number of requests rises from 1 to 5.
    for (const char* stored : {"4e20", "0", "", "today", "-1x"}) {
        SCOPED_TRACE(stored);
        engine::Prefs().SetString(AppInfo::kUpdateDateKey, stored);
        ASSERT_TRUE(Read());
        EXPECT_EQ(server.Requests().size(), ++reads);
    }
}

TEST_F(AppInfoTest, OneReadRunsAtATime) {
    const LocalVersionServer& server = ServeStorePage("store-page.html");
    AppInfo::GetAppInfo();
    AppInfo::GetAppInfo();
    ASSERT_TRUE(RunUntil([&] { return updates == 1; }));
    Run(0.5);
    // The second call is dropped, not queued: it adds neither a request nor an announcement of its
    // own.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(AppInfoTest, AFailedReadIsLoggedKeepsNothingAndStillSaysItIsOver) {
    std::string gone;
    {
        // A server is started just to obtain a port and stopped at the end of this block, so
        // nothing listens there afterwards. Its address is copied out while it still runs.
        const LocalVersionServer closed({});
        gone = closed.Site();
    }
    struct Case {
        const char* name;
        std::string site;
    };
    const Case cases[] = {
        {"no store page (404)", Serve({}).Site()},
        {"nobody listening", gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture per case keeps the first case's warning from satisfying the second.
        engine::LogCapture caseLog;
        AppInfo::storeSite = c.site;
        ASSERT_TRUE(Read());
        EXPECT_TRUE(caseLog.Contains(LogLevel::Warning, "AppInfo :: Error fetching app info: "));
        // Unlike a page without the markup, a failed read does not even keep the package id.
        EXPECT_EQ(AppInfo::storeID(), "");
        EXPECT_FALSE(engine::Prefs().HasKey(AppInfo::kUpdateDateKey));
    }
}

}  // namespace
