/*
 * Maps each count to its own preference entry and reads or raises it there, with no cached copy.
 * Add builds on Get, so a damaged negative entry is replaced by a good value at the next addition.
 */
#include "content/PlayStats.h"

#include <limits>

#include "content/PrefsKey.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"

std::string_view PlayStats::Key(Count count) {
    switch (count) {
        case Count::LevelsFinished: return PrefsKey::STATS_LEVELS_FINISHED;
        case Count::WordsFound: return PrefsKey::STATS_WORDS_FOUND;
        case Count::HintsUsed: return PrefsKey::STATS_HINTS_USED;
        case Count::ChallengeBoards: return PrefsKey::STATS_CHALLENGE_BOARDS;
        case Count::SecondsPlayed: return PrefsKey::STATS_SECONDS_PLAYED;
    }
    return PrefsKey::STATS_WORDS_FOUND;
}

std::int32_t PlayStats::Get(Count count) {
    const std::int32_t stored = engine::Prefs().GetInt(Key(count), 0);
    if (stored >= 0) return stored;
    engine::Log::Error("PlayStats: preference entry \"{}\" holds {}, below 0; it counts as 0", Key(count),
                       stored);
    return 0;
}

void PlayStats::Add(Count count, std::int32_t amount) {
    // Keeps counts from shrinking, and the subtraction below from overflowing.
    if (amount <= 0) return;
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    const std::int32_t now = Get(count);
    // The limit is tested before adding, since signed overflow is undefined: 2 below the maximum
    // plus 5 stores the maximum.
    engine::Prefs().SetInt(Key(count), now > kMost - amount ? kMost : now + amount);
}
