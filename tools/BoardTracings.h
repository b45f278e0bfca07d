#pragma once
// BoardTracings: where on a board a word can be slid, and which answer words the judge would refuse.

#include <functional>
#include <string>
#include <vector>

#include "core/board/Grid.h"

// Every way to slide `word` over the board `question` (one code point per cell, row by row): paths of
// distinct cells, each one of the eight neighbours of the one before, as board indices, each handed to
// `visit`, which returns true to stop the search.
void ForEachTracing(const std::u32string& question, Grid grid, const std::u32string& word,
                    const std::function<bool(const std::vector<int>&)>& visit);

// The answer words, in answer order, that can be slid over cells other than their own hidden ones (the
// path holds the words end to end in answer order): the judge refuses such a word and tells the player to
// choose again, or, on a stretch of other words, takes those words' cells. Its own cells count only in an
// order the game's judge (RoundRules) takes. Every word, when the game would not start the round.
std::vector<std::string> RefusedWords(const std::string& question, Grid grid,
                                      const std::vector<std::string>& words,
                                      const std::vector<std::string>& path);
