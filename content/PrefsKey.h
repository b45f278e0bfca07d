#pragma once
// PrefsKey: the names of the preference entries that hold the player's progress and profile.

#include <string_view>

struct PrefsKey {
    static constexpr std::string_view PLAYER_DATA = "player_data";                // PlayerData, JSON
    static constexpr std::string_view GOLD = "gold";                              // User::gold, int
    static constexpr std::string_view USER_NAME = "user_name";                    // User::username
    static constexpr std::string_view FAVORITE_CATEGORYS = "favorite_categorys";  // ChallengeData, JSON

    // PlayStats, one int each.
    static constexpr std::string_view STATS_LEVELS_FINISHED = "stats_levels_finished";
    static constexpr std::string_view STATS_WORDS_FOUND = "stats_words_found";
    static constexpr std::string_view STATS_HINTS_USED = "stats_hints_used";
    static constexpr std::string_view STATS_CHALLENGE_BOARDS = "stats_challenge_boards";
    static constexpr std::string_view STATS_SECONDS_PLAYED = "stats_seconds_played";
    // DailyRecord, JSON: {"last": day, "streak": days, "best": days}, one entry so that a finish is
    // written whole or not at all.
    static constexpr std::string_view DAILY_RECORD = "daily_record";
};
