#pragma once
// PrefsKey: the names of the preference entries that hold the player's progress and profile.

#include <string_view>

struct PrefsKey {
    static constexpr std::string_view PLAYER_DATA = "player_data";                // PlayerData, JSON
    static constexpr std::string_view GOLD = "gold";                              // User::gold, int
    static constexpr std::string_view USER_NAME = "user_name";                    // User::username
    static constexpr std::string_view FAVORITE_CATEGORYS = "favorite_categorys";  // ChallengeData, JSON
};
