#pragma once
// WordMaze: a level's board and answers, carried from the level loaders to the start of a round.

#include <string>

struct WordMaze {
    std::string question;  // the board string
    std::string answer;    // the answer words, separated by single spaces
};
