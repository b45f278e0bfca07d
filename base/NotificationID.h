#pragma once
// NotificationID: the closed list of events the notification centre carries, and nothing else.

#include <cstdint>

// Other code names these by member; the values are fixed but never leave the process.
enum class NotificationID : std::int32_t {
    NONE = -1,  // never posted: what a pooled record carries

    // Currency and resource bar.
    CRYSTAL_CHANGE = 10,      // [0] old balance (int), [1] new balance (int)
    STAR_CHANGE = 11,         // [0] star total before the level (int), [1] current star total (int)
    BAR_CRYSTAL_CHANGE = 12,  // [0] balance to display (int)
    BAR_STAR_CHANGE = 13,     // [0] star total to display (int)

    // Game, frame, page transition and upgrade.
    GAME_QUIT = 1001,
    GAME_JUDGE_RIGHT = 1002,
    FRAME_HOME = 1003,
    FRAME_OTHER = 1004,
    TRANSITION_START = 1005,
    TRANSITION_COVER = 1006,
    TRANSITION_END = 1007,
    UPGRADE_DOWNLOAD_PERCENT = 1008,  // [0] fraction done, 0 to 1 (float)

    // Tile input; each carries [0] the tile (object).
    WORD_CLICK = 2001,
    WORD_TOUCH_DOWN = 2002,
    WORD_TOUCH_UP = 2003,

    // Tutorial.
    TUTORIAL_CHECK = 1000001,
    TUTORIAL_FINISH = 1000002,
    TUTORIAL_END_4_NOW = 1000003,
};
