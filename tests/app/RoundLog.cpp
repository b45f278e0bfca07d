/*
 * Recovers the latest round from the game's log text and turns it into script lines that play it.
 * ReadRound gathers the board, the answer words and the path of cells. The other functions work
 * from that result, with a cell numbered row by row from zero. WordCells cuts the path into one
 * run per word, which PlayAllWords turns into drags, while FindMisplacedSpelling searches the
 * board for a way to spell a word that leaves the path.
 */
#include "tests/app/RoundLog.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "engine/io/Utf8.h"

namespace apptest {

namespace {

// Searches from the back, so a log holding several rounds yields the last one. A missing prefix
// gives an empty string; a missing end gives the rest of the log.
std::string After(const std::string& log, const std::string& prefix, const std::string& end) {
    const std::size_t at = log.rfind(prefix);
    if (at == std::string::npos) return {};
    const std::size_t from = at + prefix.size();
    return log.substr(from, log.find(end, from) - from);
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

// Each path key is column, underscore, row: with 8 columns, "2_1" becomes 1 * 8 + 2 = cell 10. The
// columns passed in must therefore be the board's real width. A log lacking any of the three
// entries gives nullopt.
std::optional<LoggedRound> ReadRound(const std::string& log, int columns) {
    LoggedRound round;
    round.columns = columns;
    round.board = engine::utf8::Decode(After(log, "I question (", ")\n"));
    round.words = Split(After(log, "I answer (", ")\n"));
    for (const std::string& key : Split(After(log, "I path = ", "\n"))) {
        const std::size_t underscore = key.find('_');
        round.path.push_back(std::stoi(key.substr(underscore + 1)) * columns +
                             std::stoi(key.substr(0, underscore)));
    }
    if (round.board.empty() || round.words.empty() || round.path.empty()) return std::nullopt;
    return round;
}

// Diagonals count. Comparing rows and columns separately keeps 7 and 8 apart on an 8-wide board,
// where they sit at opposite edges.
bool Neighbours(int a, int b, int columns) {
    return a != b && std::abs(a / columns - b / columns) <= 1 && std::abs(a % columns - b % columns) <= 1;
}

// Relies on the path listing the words' cells in word order, with at least as many cells as the
// words have characters.
std::vector<std::vector<int>> WordCells(const LoggedRound& round) {
    std::vector<std::vector<int>> cells;
    std::size_t next = 0;
    for (const std::string& word : round.words) {
        const std::size_t length = engine::utf8::Length(word);
        cells.emplace_back(round.path.begin() + static_cast<long>(next),
                           round.path.begin() + static_cast<long>(next + length));
        next += length;
    }
    return cells;
}

std::string DragLine(const std::vector<int>& cells, int steps) {
    std::string line = "drag-nodes";
    for (const int cell : cells) line += " \"" + std::string(kTile) + "[" + std::to_string(cell) + "]\"";
    if (steps > 0) line += " " + std::to_string(steps);
    return line + "\n";
}

// Tries each word depth first over neighbouring, unused cells and stops at the first full chain
// that is no stretch of the path.
std::optional<Misplaced> FindMisplacedSpelling(const LoggedRound& round) {
    const auto pathIndex = [&](int cell) {
        const auto found = std::find(round.path.begin(), round.path.end(), cell);
        return found == round.path.end() ? -1 : static_cast<int>(found - round.path.begin());
    };
    // Compares sets, so the right cells entered in another order still count as a stretch.
    const auto isStretch = [&](const std::vector<int>& cells) {
        const std::set<int> chosen(cells.begin(), cells.end());
        for (std::size_t a = 0; a + cells.size() <= round.path.size(); ++a)
            if (std::set<int>(round.path.begin() + static_cast<long>(a),
                              round.path.begin() + static_cast<long>(a + cells.size())) == chosen)
                return true;
        return false;
    };
    std::optional<Misplaced> found;
    for (const std::string& word : round.words) {
        const std::u32string letters = engine::utf8::Decode(word);
        std::vector<int> chain;
        std::function<void()> extend = [&] {
            if (found) return;
            if (chain.size() == letters.size()) {
                if (!isStretch(chain)) found = Misplaced{chain, {}};
                return;
            }
            for (int cell = 0; cell < static_cast<int>(round.board.size()); ++cell) {
                if (round.board[static_cast<std::size_t>(cell)] != letters[chain.size()]) continue;
                if (std::find(chain.begin(), chain.end(), cell) != chain.end()) continue;
                if (!chain.empty() && !Neighbours(chain.back(), cell, round.columns)) continue;
                chain.push_back(cell);
                extend();
                chain.pop_back();
            }
        };
        extend();
        if (found) break;
    }
    if (!found) return std::nullopt;
    // The characters off the path order, in the order entered.
    std::vector<int> listed;
    // Path positions 4, 9, 6 name only the middle character: 9 is not 5, but 5 is listed in its
    // place, so 6 follows on.
    for (const int cell : found->cells) {
        const int a = pathIndex(cell);
        const bool wrong = a == -1 || (!listed.empty() && a != listed.back() + 1);
        if (wrong) {
            found->named += (found->named.empty() ? "" : "，") +
                            engine::utf8::Encode(round.board[static_cast<std::size_t>(cell)]);
            if (a != -1) listed.push_back(listed.back() + 1);
        } else {
            listed.push_back(a);
        }
    }
    return found;
}

std::string PlayAllWords(const LoggedRound& round) {
    std::string lines;
    for (const auto& cells : WordCells(round)) lines += DragLine(cells) + "wait 1.4\n";
    return lines;
}

}  // namespace apptest
