#pragma once
// GameInfo: the main-mode level being played, and the choice of the next one to play.

#include <cstdint>
#include <string>

struct GameInfo {
    std::string category;          // the group's name, shown in the title
    std::int32_t index = 0;        // the level within its group, from 0
    std::int32_t maxIndex = 0;     // the group's last level: its level count - 1
    std::int32_t subID = 0;        // the group within its stage
    std::int32_t stageID = 0;      // the stage id of the stage table
    std::int32_t lastStarNum = 0;  // the player's stars when the level was chosen or last advanced

    bool reachMaxIndex() const { return index >= maxIndex; }
    // The player has not finished the group, or a later level exists.
    bool hasNext() const;

    // Stores the level and takes maxIndex from the catalogue and lastStarNum from the player's progress.
    void SetInfo(std::int32_t stageID, std::int32_t subID, std::int32_t index, std::string category);
    // Moves to the next level to play: the next one when the player has finished the whole group, else
    // the first unfinished level after this one, else the first unfinished one before it (index stays when
    // there is none). Does nothing without a next level; updates lastStarNum otherwise.
    void Next();
};
