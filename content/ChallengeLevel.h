#pragma once
// CHALLENGE_LEVEL: the twelve board sizes of the challenge mode, smallest first.

#include <array>

enum class CHALLENGE_LEVEL : int {
    TWO_TWO = 0,
    THREE_THREE = 1,
    FOUR_THREE = 2,
    FOUR_FOUR = 3,
    FIVE_FOUR = 4,
    FIVE_FIVE = 5,
    SIX_FIVE = 6,
    SIX_SIX = 7,
    SEVEN_SIX = 8,
    SEVEN_SEVEN = 9,
    EIGHT_SEVEN = 10,
    EIGHT_EIGHT = 11,
};

// Every size in ascending order; the position of a size is its value.
inline constexpr std::array<CHALLENGE_LEVEL, 12> kChallengeLevels = {
    CHALLENGE_LEVEL::TWO_TWO,     CHALLENGE_LEVEL::THREE_THREE, CHALLENGE_LEVEL::FOUR_THREE,
    CHALLENGE_LEVEL::FOUR_FOUR,   CHALLENGE_LEVEL::FIVE_FOUR,   CHALLENGE_LEVEL::FIVE_FIVE,
    CHALLENGE_LEVEL::SIX_FIVE,    CHALLENGE_LEVEL::SIX_SIX,     CHALLENGE_LEVEL::SEVEN_SIX,
    CHALLENGE_LEVEL::SEVEN_SEVEN, CHALLENGE_LEVEL::EIGHT_SEVEN, CHALLENGE_LEVEL::EIGHT_EIGHT,
};
