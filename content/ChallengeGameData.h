#pragma once
// ChallengeGameData: one challenge board as a round receives it, as LevelData is for the main mode.

#include <string>
#include <vector>

#include "core/board/Grid.h"

struct ChallengeGameData {
    Grid grid;                      // the size's board size
    std::string question;           // the board made by the board filler
    std::string answer;             // the words in the order they are to be found, joined by single spaces
    std::vector<std::string> path;  // the cell key of each answer character
};
