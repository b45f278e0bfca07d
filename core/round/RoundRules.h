#pragma once
// RoundRules: one round's rules as a value, with no scene: the board, the words still to find and the cells
// that hide them, what the judge makes of the entered cells, and the cells a hint shows.
#include <optional>
#include <string>
#include <vector>

#include "core/board/Grid.h"

// Cells are indices into the board string, row by row from the top left. The round controller on the
// scene owns one of these and asks it; the content tool replays solutions with it.
class RoundRules {
public:
    // What the judge makes of the entered cells.
    enum class Verdict {
        NoWord,     // not a word still to find, or a found word's cell among them: the entry is dropped
        Misplaced,  // a word still to find, spelt over cells that are not its own: the player re-selects
        Right,      // a word still to find, on its hidden cells
    };
    struct Judgement {
        Verdict verdict = Verdict::NoWord;
        std::string word;       // the entered text
        std::string misplaced;  // Misplaced: the characters to re-select, joined by "，"
    };
    // The first word still to find and the cells a hint lights for it.
    struct Hint {
        std::string word;        // empty when no word is left
        std::vector<int> cells;  // in word order; shorter than the word when it cannot be traced
    };

    // The round, or nothing with `problem` saying what is wrong: an empty board, a missing or misfitting
    // path, an answer whose characters are not the path's cells.
    static std::optional<RoundRules> Start(const std::string& question, const std::string& answer,
                                           const std::vector<std::string>& path, std::optional<Grid> grid,
                                           std::string& problem);

    // The words of an answer text, split at single spaces.
    static std::vector<std::string> SplitAnswer(const std::string& text);
    // The cell key "x_y" of a column and row, as paths write it.
    static std::string CellKey(int column, int row);

    const std::string& Question() const { return question_; }
    // The words still to find, joined by single spaces; empty once all are found.
    const std::string& Answer() const { return answer_; }
    const std::vector<std::string>& Path() const { return path_; }
    const std::optional<Grid>& GridSize() const { return grid_; }
    // Without a grid the board is square-ish: the square root of its length, rounded up.
    int Columns() const { return columns_; }
    int CellCount() const { return static_cast<int>(characters_.size()); }
    const std::string& Character(int cell) const { return characters_.at(static_cast<std::size_t>(cell)); }
    std::string Spelt(const std::vector<int>& cells) const;
    bool Found(int cell) const { return found_.at(static_cast<std::size_t>(cell)); }
    bool Finished() const { return answer_.empty(); }

    Judgement Judge(const std::vector<int>& entered) const;
    // Takes the entered word when the judge finds it Right: one copy leaves the answer and its cells are
    // found. False, changing nothing, for any other verdict.
    bool Accept(const std::vector<int>& entered);

    // Plays a copy of the round as a player who knows the answer: each word in answer order, entered over
    // its hidden cells. Empty when that finishes the round; otherwise the first word the judge refused.
    std::string SolutionProblem() const;

    // The first word still to find, traced greedily from each live cell holding its first character, one
    // live neighbour at a time.
    Hint NextHint() const;
    // The cells touch, diagonals included; false without a grid (hints need one).
    bool AreHintNeighbours(int a, int b) const;

private:
    RoundRules() = default;
    // The position of the cell on the path; -1 when no answer character is hidden in it.
    int PathIndex(int cell) const;
    std::string Misplaced(const std::vector<int>& entered) const;

    std::string question_;
    std::string answer_;
    std::vector<std::string> path_;
    std::optional<Grid> grid_;
    int columns_ = 0;
    std::vector<std::string> characters_;  // one per cell
    std::vector<int> pathIndex_;           // per cell, its position on the path or -1
    std::vector<bool> found_;              // per cell
};
