#pragma once
// RoundLog: the round a run of the game played, read back from its log, and script lines that play it.

#include <optional>
#include <string>
#include <vector>

namespace apptest {

// The game page's tiles, "…/Word[i]" in board order.
inline constexpr const char* kTile = "UI Root/Pages/GamePage/wordSpace/Word";

// What a round logs when it starts: the board, the answer and the cell of every answer character.
struct LoggedRound {
    std::u32string board;
    std::vector<std::string> words;
    std::vector<int> path;  // board indexes
    int columns = 0;
};

// The last round the log tells of; nullopt when it tells of none.
std::optional<LoggedRound> ReadRound(const std::string& log, int columns);
bool Neighbours(int a, int b, int columns);
// The board cells of each answer word along the hidden path.
std::vector<std::vector<int>> WordCells(const LoggedRound& round);
// A script line that drags through the tiles of these cells, in `steps` moves from each to the next (the
// script's default without it).
std::string DragLine(const std::vector<int>& cells, int steps = 0);
// A chain of neighbouring cells that spells an answer word but is not a stretch of the hidden path in any
// order: the judge must ask to re-select. `named` is what the prompt names: the characters off the path's
// order, in the order entered.
struct Misplaced {
    std::vector<int> cells;
    std::string named;
};
std::optional<Misplaced> FindMisplacedSpelling(const LoggedRound& round);

// Script lines that spell every answer word in turn, each flying off before the next.
std::string PlayAllWords(const LoggedRound& round);

}  // namespace apptest
