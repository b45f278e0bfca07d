/*
 * Checks counters that are kept as integer preferences, one entry per count. Amounts go in through
 * Add and come back through Get, while the tests also touch the entries directly to see what is
 * stored and to plant extreme values.
 */
#include "content/PlayStats.h"

#include <limits>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Prefs.h"

namespace {

using PlayStatsTest = ContentTest;
using Count = PlayStats::Count;

TEST_F(PlayStatsTest, EachCountHasItsOwnEntryAndOnlyGrows) {
    const Count counts[] = {Count::LevelsFinished, Count::WordsFound, Count::HintsUsed,
                            Count::ChallengeBoards, Count::SecondsPlayed};
    for (const Count count : counts) EXPECT_EQ(PlayStats::Get(count), 0);
    PlayStats::Add(Count::WordsFound);
    PlayStats::Add(Count::WordsFound, 4);
    PlayStats::Add(Count::SecondsPlayed, 90);
    // Zero and negative amounts must leave the count alone, or it could shrink.
    PlayStats::Add(Count::HintsUsed, 0);
    PlayStats::Add(Count::HintsUsed, -3);
    EXPECT_EQ(PlayStats::Get(Count::WordsFound), 5);
    EXPECT_EQ(engine::Prefs().GetInt("stats_words_found"), 5) << "written at once";
    EXPECT_EQ(engine::Prefs().GetInt("stats_seconds_played"), 90);
    EXPECT_EQ(PlayStats::Get(Count::HintsUsed), 0);
    // This count was read above but never added to, so reading must not create an entry.
    EXPECT_FALSE(engine::Prefs().HasKey(PlayStats::Key(Count::LevelsFinished)));
    for (const Count a : counts)
        for (const Count b : counts)
            if (a != b) {
                EXPECT_NE(PlayStats::Key(a), PlayStats::Key(b));
            }
}

TEST_F(PlayStatsTest, ACountStopsAtItsLargestAndADamagedOneStartsAgain) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // One below the limit plus 5 would overflow an int; the sum has to stop at the limit.
    engine::Prefs().SetInt(PlayStats::Key(Count::SecondsPlayed), kMost - 1);
    PlayStats::Add(Count::SecondsPlayed, 5);
    EXPECT_EQ(PlayStats::Get(Count::SecondsPlayed), kMost);

    // A negative entry reads as 0 with an error, and the next Add counts from 0, giving 1 and not
    // -6.
    engine::Prefs().SetInt(PlayStats::Key(Count::HintsUsed), -7);
    engine::LogCapture log;
    EXPECT_EQ(PlayStats::Get(Count::HintsUsed), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"stats_hints_used\" holds -7"));
    PlayStats::Add(Count::HintsUsed);
    EXPECT_EQ(PlayStats::Get(Count::HintsUsed), 1);
}

}  // namespace
