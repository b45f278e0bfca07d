#pragma once
// GAME_TYPE: which mode the round being played belongs to.

enum class GAME_TYPE : int {
    MAIN = 0,       // stage levels
    CHALLENGE = 1,  // challenge boards
    DAILY = 2,      // the day's board
};
