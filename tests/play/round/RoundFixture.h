#pragma once
// RoundFixture: a board area with its round controller on a page, the tile template and the dialogs, and
// hand-made rounds whose hidden path the test knows.

#include <string>
#include <vector>

#include "play/round/OrderWords.h"
#include "play/round/Word.h"
#include "tests/support/GameTest.h"

namespace roundtest {

// A hand-made round: rows of the board, its answer and the cell keys of the answer's characters.
struct Board {
    std::vector<std::string> rows;  // one string of characters per row
    std::string answer;
    std::vector<std::string> path;

    std::string Question() const;
    Grid Size() const;
};

// A 3x3 board whose first word holds one character twice: 天(0_0) 地(1_0) 天(2_0) 和(2_1), then 水天山火
// along 2_2 1_2 0_2 0_1; 人 at 1_1 is on no path.
Board TwinCharacterBoard();

class RoundFixture : public gametest::GameTest {
protected:
    RoundFixture();

    // Starts the round and runs until every tile has popped in.
    void Play(const Board& board);
    Word& Tile(int column, int row) const;
    // Enters the tiles as a drag would, without the direction rule, then judges once.
    void EnterAndJudge(const std::vector<Word*>& tiles);
    // A point inside the tile, in world units, offset from its centre by a share of its side.
    engine::Vec3 At(const Word& tile, float dx = 0, float dy = 0) const;
    // Drags the mouse from tile to tile, in several moves per step, and lets go.
    void Drag(const std::vector<Word*>& tiles, int movesPerStep = 6);

    engine::Node* page = nullptr;
    OrderWords* round = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* share = nullptr;
};

}  // namespace roundtest
