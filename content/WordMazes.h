#pragma once
// MakeWordMazes(): boards for one challenge size, each a set of category words that fills the board.

#include <string>
#include <vector>

#include "core/board/Grid.h"

// Each board is its words joined by single spaces, and no word serves two boards. Words are drawn at
// random until their characters (code points) reach the cell count: an exact fill is a board. An
// overshoot on boards of at least 7 columns and 6 rows puts the last word back and keeps the board with
// fewer characters; on smaller boards it swaps the last word for the first pool word of the length that
// fills exactly, or gives all drawn words back. At most 101 passes of at most 101 attempts each.
// Empty when the words together are shorter than the board.
std::vector<std::string> MakeWordMazes(const std::vector<std::string>& words, Grid size);
