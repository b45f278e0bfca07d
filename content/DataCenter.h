#pragma once
// DataCenter: the game-wide state that the selection screens, the game page and the completion page share.

#include "content/GameInfo.h"
#include "content/GameType.h"

// Main thread only. gameInfo is one object for the life of the process; the screens fill it.
struct DataCenter {
    static inline GameInfo gameInfo;
    static inline GAME_TYPE current_game_type = GAME_TYPE::MAIN;

    // Tests only: the start state (the same gameInfo object, emptied).
    static void ResetForTests() {
        gameInfo = GameInfo{};
        current_game_type = GAME_TYPE::MAIN;
    }
};
