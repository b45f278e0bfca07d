#pragma once
// LevelData: one main-mode level as a round receives it: board size, board, answer words and path.

#include <string>
#include <vector>

#include "core/board/Grid.h"

struct LevelData {
    Grid grid;                      // the stage's board size
    std::string question;           // the board from the last time the level was opened; empty before
    std::string answer;             // the answer words joined by single spaces, in the table's order
    std::vector<std::string> path;  // the cell key of each answer character, for `question`

    // A level with this grid and these answer words, not yet opened: no board, no path.
    static LevelData Parse(Grid grid, const std::vector<std::string>& data);
};
