// The daily record (days finished and their runs) and the daily board (one board a day).
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "content/ChallengeData.h"
#include "content/DailyBoard.h"
#include "content/DailyRecord.h"
#include "content/PrefsKey.h"
#include "content/Words.h"
#include "core/board/FillGrid.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Prefs.h"
#include "engine/io/Random.h"
#include "engine/io/Utf8.h"

namespace {

// Boards of seven columns and more are laid along maps: each test gets one snake of rows per such size.
struct DailyRecordTest : ContentTest {
    // Narrower sizes get no entry. Each entry is a single line keyed by columns and rows joined
    // with an underscore, and it gives every cell the map character of its place on the path.
    DailyRecordTest() {
        for (const CHALLENGE_LEVEL level : DailyBoard::Sizes()) {
            const Grid& size = ChallengeData::level_size(level);
            if (size.x < 7) continue;
            std::string line(static_cast<std::size_t>(size.x * size.y), ' ');
            // k runs on across the rows, so it is the position on the path, while row and column
            // say where that position lies. Even rows run left to right and odd rows back, which
            // keeps each step on a neighbouring cell: with seven columns, k = 6 lands at index 6
            // and k = 7 at row 1, column 6, index 13, right below it.
            for (int row = 0, k = 0; row < size.y; ++row)
                for (int step = 0; step < size.x; ++step, ++k) {
                    const int column = row % 2 == 0 ? step : size.x - 1 - step;
                    line[static_cast<std::size_t>(row * size.x + column)] =
                        FillGrid::map_chars[static_cast<std::size_t>(k)];
                }
            FillGrid::maps[std::to_string(size.x) + "_" + std::to_string(size.y)] = {line};
        }
    }
    // The maps are static and outlive the fixture, so they are emptied here to keep these snakes
    // out of tests that run later in the same program.
    ~DailyRecordTest() override { FillGrid::maps.clear(); }
};

const CalendarDay kMay17 = CalendarDay::FromDate(2024, 5, 17);

// Works on the day number, so month ends need no care and a negative count goes back: -3 from May
// 17 gives May 14.
CalendarDay Plus(CalendarDay day, int days) {
    return {day.number + days};
}

TEST(CalendarDayTest, CountsDaysFromTheEpochAndWritesThemOut) {
    EXPECT_EQ(CalendarDay::FromDate(1970, 1, 1).number, 0);
    // 2024 is a leap year, so February 29 lies between the two dates; in a common year the
    // difference would be 1.
    EXPECT_EQ(CalendarDay::FromDate(2024, 3, 1).number - CalendarDay::FromDate(2024, 2, 28).number, 2);
    EXPECT_EQ(kMay17.Iso(), "2024-05-17");
    // The short form drops the year and writes the month without a leading zero, unlike the ISO
    // form.
    EXPECT_EQ(kMay17.Chinese(), "5月17日");
}

TEST_F(DailyRecordTest, RunsGrowDayByDayAndBreakAfterAMissedDay) {
    struct Step {
        int day;  // from May 17
        int streakThatDay, best;
    };
    // The rows build on one another and must stay in this order. Days 0 to 2 make a run of 3; day
    // 3 is missing, so day 4 starts again at 1 while the best stays 3; days 5 to 7 bring the new
    // run to 4, which passes the old best only on day 7.
    const Step steps[] = {
        {0, 1, 1}, {0, 1, 1},             // the same day twice counts once
        {1, 2, 2}, {2, 3, 3}, {4, 1, 3},  // a missed day starts a new run
        {5, 2, 3}, {6, 3, 3}, {7, 4, 4},
    };
    for (const Step& step : steps) {
        const CalendarDay day = Plus(kMay17, step.day);
        DailyRecord::Finish(day);
        EXPECT_TRUE(DailyRecord::FinishedOn(day)) << step.day;
        EXPECT_EQ(DailyRecord::CurrentStreak(day), step.streakThatDay) << step.day;
        EXPECT_EQ(DailyRecord::BestStreak(), step.best) << step.day;
    }
    const CalendarDay last = Plus(kMay17, 7);
    EXPECT_FALSE(DailyRecord::FinishedOn(Plus(last, 1)));
    EXPECT_EQ(DailyRecord::CurrentStreak(Plus(last, 1)), 4) << "the run lasts while today is still open";
    EXPECT_EQ(DailyRecord::CurrentStreak(Plus(last, 2)), 0) << "a whole day without a board breaks it";
    // Asking for the streak on a later day, which gave 0 above, leaves the best run untouched.
    EXPECT_EQ(DailyRecord::BestStreak(), 4);
}

TEST_F(DailyRecordTest, AClockSetBackLosesNothing) {
    DailyRecord::Finish(kMay17);
    DailyRecord::Finish(Plus(kMay17, 1));
    // May 14 arrives when May 18 is already recorded. If the earlier day became the last one, May
    // 18 would read as unfinished and its run of 2 would be lost.
    DailyRecord::Finish(Plus(kMay17, -3));
    EXPECT_TRUE(DailyRecord::FinishedOn(Plus(kMay17, 1)));
    EXPECT_EQ(DailyRecord::CurrentStreak(Plus(kMay17, 1)), 2);
}

TEST_F(DailyRecordTest, AnUnreadableRecordIsSetAsideAndStartsEmpty) {
    // Three kinds of damage: text that is not JSON, JSON that is not an object, and an object
    // whose streak has the wrong type.
    for (const char* text : {"{not json", "[1,2]", R"({"last":3,"streak":"two","best":1})"}) {
        engine::Prefs().SetString(PrefsKey::DAILY_RECORD, text);
        // Created after the bad text is stored and before the first read, since it is the read
        // that reports the error. A new capture each round keeps an earlier text's message from
        // satisfying the check.
        engine::LogCapture log;
        EXPECT_EQ(DailyRecord::CurrentStreak(kMay17), 0) << text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'daily_record' cannot be read")) << text;
        const std::string backup = BackupEntryNamedInErrors([&] {
            std::vector<std::string> lines;
            for (const engine::LogLine& line : log.Lines()) lines.push_back(line.text);
            return lines;
        }());
        EXPECT_EQ(engine::Prefs().GetString(backup), text);
        // The backup goes here and the new record at the end of the round, so the next text starts
        // without leftovers.
        engine::Prefs().DeleteKey(backup);
        DailyRecord::Finish(kMay17);
        EXPECT_EQ(DailyRecord::CurrentStreak(kMay17), 1) << text;
        engine::Prefs().DeleteKey(PrefsKey::DAILY_RECORD);
    }
}

// Words of two and three characters in turn, no character in two of them, in three categories.
std::map<std::string, std::vector<std::string>> Categories() {
    std::map<std::string, std::vector<std::string>> categories;
    // Declared outside both loops, so the code points run on from one category to the next and no
    // character repeats. Lengths alternate between 2 and 3, so 40 words take 100 characters per
    // category, 300 in all.
    char32_t next = U'\u4E00';
    for (const char* name : {"甲", "乙", "丙"}) {
        std::vector<std::string>& words = categories[name];
        for (int i = 0; i < 40; ++i) {
            std::u32string word;
            for (int length = 2 + i % 2; length > 0; --length) word += next++;
            words.push_back(engine::utf8::Encode(word));
        }
    }
    return categories;
}

TEST_F(DailyRecordTest, TheDayMakesTheBoardWithoutMovingTheGamesRandomNumbers) {
    const auto categories = Categories();
    // Draws the first number that seed 77 gives, then seeds again to rewind. If Make took even one
    // number from the game's generator, the draw after it would differ from this one.
    engine::Random::Seed(77);
    const int before = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(77);
    const auto board = DailyBoard::Make(kMay17, categories);
    ASSERT_TRUE(board);
    EXPECT_EQ(engine::Random::CurrentSeed(), 77u);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), before) << "the game's sequence goes on where it was";

    // The game's generator has moved on by one draw since the first board, so an equal board shows
    // that its position has no influence.
    const auto again = DailyBoard::Make(kMay17, categories);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->game.question, board->game.question);
    EXPECT_EQ(again->game.answer, board->game.answer);
    EXPECT_EQ(again->game.path, board->game.path);
    EXPECT_EQ(again->category, board->category);

    // The board is filled as the game fills a challenge board of its size, from the category's words.
    const Grid& size = ChallengeData::level_size(board->level);
    EXPECT_EQ(board->level, DailyBoard::SizeOn(kMay17));
    EXPECT_EQ(board->game.grid.x, size.x);
    // The answer separates its words with spaces, which take no cell; the path has one key for
    // each remaining character.
    EXPECT_EQ(board->game.path.size(), engine::utf8::Length(WithoutSpaces(board->game.answer)));
    EXPECT_EQ(SpellAlongPath(board->game.question, board->game.path, size),
              WithoutSpaces(board->game.answer));
    const std::vector<std::string>& pool = categories.at(board->category);
    for (const std::string& word : SplitWords(board->game.answer))
        EXPECT_NE(std::find(pool.begin(), pool.end(), word), pool.end()) << word;
}

TEST_F(DailyRecordTest, DaysTurnThroughSizesAndCategories) {
    const auto categories = Categories();
    std::set<std::string> seenCategories;
    std::set<CHALLENGE_LEVEL> seenSizes;
    std::set<std::string> boards;
    // Three days per size, enough for the three categories and every size to turn up.
    const int days = static_cast<int>(DailyBoard::Sizes().size() * 3);
    for (int d = 0; d < days; ++d) {
        const auto board = DailyBoard::Make(Plus(kMay17, d), categories);
        ASSERT_TRUE(board) << d;
        seenCategories.insert(board->category);
        seenSizes.insert(board->level);
        boards.insert(board->game.question);
        // Looks one day past the loop's last board as well; neighbouring days must differ in size
        // even where the category changes too.
        EXPECT_NE(DailyBoard::SizeOn(Plus(kMay17, d)), DailyBoard::SizeOn(Plus(kMay17, d + 1)));
    }
    EXPECT_EQ(seenCategories.size(), 3u);
    EXPECT_EQ(seenSizes.size(), DailyBoard::Sizes().size());
    EXPECT_EQ(boards.size(), static_cast<std::size_t>(days)) << "no two days share a board";
}

TEST_F(DailyRecordTest, ACategoryTooSmallForTheSizeIsPassedOver) {
    auto categories = Categories();
    // The first three words have 2, 3 and 2 characters, which makes the seven.
    categories["乙"].resize(3);  // seven characters fill no daily size
    for (int d = 0; d < 6; ++d) {
        const auto board = DailyBoard::Make(Plus(kMay17, d), categories);
        ASSERT_TRUE(board) << d;
        EXPECT_NE(board->category, "乙");
    }
    engine::LogCapture log;
    // With only the small category left there is nothing to pass on to, so Make gives no board and
    // logs an error. An empty map also gives no board.
    EXPECT_FALSE(DailyBoard::Make(kMay17, {{"乙", categories["乙"]}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no category fills a"));
    EXPECT_FALSE(DailyBoard::Make(kMay17, {}));
}

}  // namespace
