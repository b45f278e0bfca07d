#pragma once
// DailyBoard: the one board of a calendar day, the same for every player with the same word list.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/CalendarDay.h"
#include "content/ChallengeGameData.h"
#include "content/ChallengeLevel.h"

struct DailyBoard {
    CalendarDay day;
    std::string category;
    CHALLENGE_LEVEL level = CHALLENGE_LEVEL::FOUR_FOUR;
    ChallengeGameData game;

    // The sizes the days go through in turn, and the one a day takes.
    static const std::vector<CHALLENGE_LEVEL>& Sizes();
    static CHALLENGE_LEVEL SizeOn(CalendarDay day);

    // The day's board: its size from the turn of sizes; its category the day's turn of the categories in
    // name order, or the next one that fills that size; its words and cells drawn by the game's own board
    // making with the random numbers seeded from the day, the game's own random sequence left where it was.
    // Nullopt (logged) when no category fills the size or the board cannot be laid.
    static std::optional<DailyBoard> Make(CalendarDay day,
                                          const std::map<std::string, std::vector<std::string>>& categories);
};
