// The daily board and the statistics, end to end on the real binary, headless, from the home page: the
// day's board is played to the end, recorded, counted, and the same board comes again on a second play.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/CalendarDay.h"
#include "content/PrefsKey.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

constexpr const char* kDaily = "UI Root/Pages/DailyPage";
constexpr const char* kStats = "UI Root/Pages/StatsPage";
constexpr const char* kToDaily = "wait 0.8\ntap-node \"UI Root/Pages/HomePage/daily_btn\"\nwait 1.4\n";

std::string Expect(const std::string& path, const std::string& text) {
    return "expect-text \"" + path + "\" \"" + text + "\"\n";
}

struct DailyAndStatsTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";
    std::filesystem::path log = folder / "data" / "tallyfern.log";

    int Run(const std::string& script) {
        const std::string file = folder.WriteFile("s.txt", script).string();
        return RunTallyfern("--headless --fixed-dt 0.0166667 --seed 2 --data-dir '" +
                                (folder / "data").string() + "' --script '" + file + "'",
                            output);
    }
    // The board the daily page opens, as the round logs it; the log is then cleared.
    std::optional<LoggedRound> DailyRound(const std::string& lead, int columns) {
        if (Run(lead + std::string(kToDaily) + "tap-node \"" + kDaily + "/btn_play\"\nwait 1.2\nquit\n") != 0)
            return std::nullopt;
        auto round = ReadRound(ReadFile(log), columns);
        std::filesystem::remove(log);
        return round;
    }
};

TEST_F(DailyAndStatsTest, TheDaysBoardIsRecordedCountedAndTheSameWhenPlayedAgain) {
    // A run of four days up to yesterday: today's board makes it five.
    const CalendarDay today = CalendarDay::Today();
    {
        std::filesystem::create_directories(folder / "data");
        auto store = engine::PreferenceStore::Open(folder / "data" / "prefs.db");
        store->SetString(PrefsKey::DAILY_RECORD,
                         "{\"last\":" + std::to_string(today.number - 1) + ",\"streak\":4,\"best\":6}");
    }
    // The page names the board's size, "颜色 · 6x5": its columns come first.
    const std::string dump = (folder / "daily.json").string();
    ASSERT_EQ(Run(std::string(kToDaily) + Expect(std::string(kDaily) + "/streak/streak_txt", "连续 4 天") +
                  Expect(std::string(kDaily) + "/card/status_txt", "今日未完成") +
                  Expect(std::string(kDaily) + "/btn_play/label", "开始") + "dump \"" + dump + "\"\nquit\n"),
              0)
        << ReadFile(output);
    std::filesystem::remove(log);
    const std::string size =
        DumpEntry(nlohmann::json::parse(ReadFile(dump)), std::string(kDaily) + "/card/board_txt")
            .value("text", "");
    ASSERT_GE(size.size(), 3u) << size;
    const int columns = size[size.size() - 3] - '0';
    const auto round = DailyRound("", columns);
    ASSERT_TRUE(round);
    const std::string words = std::to_string(round->words.size());

    std::string script = std::string(kToDaily) + "tap-node \"" + kDaily + "/btn_play\"\nwait 1.2\n" +
                         Expect("UI Root/Pages/GamePage/level_txt", "每日一题") + PlayAllWords(*round) +
                         "wait 3\n"
                         "expect-active \"" +
                         kDaily + "\" 1\n" + Expect(std::string(kDaily) + "/card/status_txt", "今日已完成") +
                         Expect(std::string(kDaily) + "/streak/streak_txt", "连续 5 天") +
                         Expect(std::string(kDaily) + "/streak/best_txt", "最长 6 天") +
                         Expect(std::string(kDaily) + "/btn_play/label", "再玩一次") +
                         "key back\nwait 1.4\n" +
                         Expect("UI Root/Pages/HomePage/daily_btn/streak_txt", "连续 5 天") +
                         "tap-node \"UI Root/Pages/HomePage/stats_btn\"\nwait 1.4\n" +
                         Expect(std::string(kStats) + "/words/value", words) +
                         Expect(std::string(kStats) + "/challenge/value", "0") +
                         Expect(std::string(kStats) + "/levels/value", "0") +
                         Expect(std::string(kStats) + "/streak/value", "5 天（最长 6 天）") + "quit\n";
    ASSERT_EQ(Run(script), 0) << script << ReadFile(output);
    EXPECT_EQ(ReadFile(log).find(" E "), std::string::npos) << ReadFile(log);
    std::filesystem::remove(log);

    // Played again the same day: the same board, and the day is not counted twice.
    const auto again = DailyRound("", columns);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->board, round->board);
    EXPECT_EQ(again->words, round->words);
    EXPECT_EQ(again->path, round->path);
    ASSERT_EQ(Run(std::string(kToDaily) + "tap-node \"" + kDaily + "/btn_play\"\nwait 1.2\n" +
                  PlayAllWords(*again) + "wait 3\n" +
                  Expect(std::string(kDaily) + "/streak/streak_txt", "连续 5 天") + "quit\n"),
              0)
        << ReadFile(output);
}

}  // namespace
}  // namespace apptest
