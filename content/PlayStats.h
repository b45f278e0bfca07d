#pragma once
// PlayStats: the player's lifetime counts (levels, words, hints, challenge boards, time played), one
// preference entry each, written as each thing happens.

#include <cstdint>
#include <string_view>

// Main thread only. Every count starts at 0, only grows and stops at the largest 32-bit value; a stored
// value below 0 (a damaged entry) reads as 0, logged, and the next count starts again from there.
class PlayStats {
public:
    enum class Count {
        LevelsFinished,   // main-mode levels finished for the first time
        WordsFound,       // words found in any mode
        HintsUsed,        // hints the player paid for
        ChallengeBoards,  // challenge boards finished
        SecondsPlayed,    // whole seconds spent in rounds
    };

    static std::int32_t Get(Count count);
    static void Add(Count count, std::int32_t amount = 1);
    // The preference entry that holds the count.
    static std::string_view Key(Count count);
};
