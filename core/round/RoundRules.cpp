/*
 * Runs one round: Start refuses unsound data and builds the per-cell tables, then Accept takes
 * words off the answer as entries are judged right. answer_ holds the words still to be found and
 * shrinks, while path_ and pathIndex_ stay whole, so path indices keep their meaning all round.
 * Cells are board indices, row * columns_ + column, counted in characters and not bytes. Hints
 * search the board's characters and do not consult the path.
 */
#include "core/round/RoundRules.h"

#include <algorithm>
#include <cmath>

#include "core/round/RoundCheck.h"
#include "engine/io/Utf8.h"

std::optional<RoundRules> RoundRules::Start(const std::string& question, const std::string& answer,
                                            const std::vector<std::string>& path, std::optional<Grid> grid,
                                            std::string& problem) {
    problem = RoundCheck::Problem(question, answer, path, grid);
    if (!problem.empty()) return std::nullopt;

    RoundRules rules;
    rules.question_ = question;
    rules.answer_ = answer;
    rules.path_ = path;
    rules.grid_ = grid;
    const std::u32string cells = engine::utf8::Decode(question);
    rules.columns_ =
        grid ? grid->x : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells.size()))));
    for (const char32_t cell : cells) rules.characters_.push_back(engine::utf8::Encode(cell));
    rules.found_.assign(cells.size(), false);
    // -1 marks a cell the path does not visit; Misplaced depends on it.
    rules.pathIndex_.assign(cells.size(), -1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto [column, row] = *RoundCheck::ParseCellKey(path[i]);  // checked above
        rules.pathIndex_[static_cast<std::size_t>(row * rules.columns_ + column)] = static_cast<int>(i);
    }
    return rules;
}

// Empty text gives no words rather than one empty word, which is what answer_ becomes once its
// last word is accepted.
std::vector<std::string> RoundRules::SplitAnswer(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

std::string RoundRules::CellKey(int column, int row) {
    return std::to_string(column) + "_" + std::to_string(row);
}

std::string RoundRules::Spelt(const std::vector<int>& cells) const {
    std::string text;
    for (const int cell : cells) text += Character(cell);
    return text;
}

int RoundRules::PathIndex(int cell) const {
    return pathIndex_.at(static_cast<std::size_t>(cell));
}

RoundRules::Judgement RoundRules::Judge(const std::vector<int>& entered) const {
    Judgement judgement;
    judgement.word = Spelt(entered);
    // A found word's cells are never judged again (an answer holding the same word twice would be taken
    // twice by one release).
    if (std::any_of(entered.begin(), entered.end(), [this](int cell) { return Found(cell); }))
        return judgement;
    const std::vector<std::string> words = SplitAnswer(answer_);
    if (std::find(words.begin(), words.end(), judgement.word) == words.end()) return judgement;
    judgement.misplaced = Misplaced(entered);
    // For a non-empty entry, no misplaced characters means that its cells are exactly one unbroken
    // stretch of the path.
    judgement.verdict = judgement.misplaced.empty() ? Verdict::Right : Verdict::Misplaced;
    return judgement;
}

std::string RoundRules::Misplaced(const std::vector<int>& entered) const {
    const std::size_t n = entered.size();
    // Same cells in any order: a word holding one character twice may be entered either way round.
    for (const int cell : entered) {
        // Every entered cell is tried as the start of the stretch, since the entry may run
        // backwards: path indices 5, 4 fail from 5, whose stretch is 5, 6, but match from 4.
        const int a = PathIndex(cell);
        if (a < 0 || static_cast<std::size_t>(a) + n > path_.size()) continue;
        std::vector<int> stretch;
        for (std::size_t i = 0; i < n; ++i) {
            const auto [column, row] = *RoundCheck::ParseCellKey(path_[static_cast<std::size_t>(a) + i]);
            stretch.push_back(row * columns_ + column);
        }
        // The stretch has n different cells, so an entry that repeats a cell cannot empty it.
        for (const int entry : entered) std::erase(stretch, entry);
        if (stretch.empty()) return {};
    }

    // Otherwise every cell after the first must be the next cell along the path.
    std::vector<int> listed;
    std::string wrong;
    for (const int cell : entered) {
        const int a = PathIndex(cell);
        if (a == -1) {
            wrong += (wrong.empty() ? "" : "，") + Character(cell);
        } else if (!listed.empty() && a != listed.back() + 1) {
            // The expected index is recorded instead of the actual one, so a single stray does not
            // condemn what follows: for 4, 9, 6 only the 9 is wrong, because 5 is listed in its
            // place and 6 comes next. A cell off the path, above, does not advance the count.
            wrong += (wrong.empty() ? "" : "，") + Character(cell);
            listed.push_back(listed.back() + 1);
        } else {
            listed.push_back(a);
        }
    }
    return wrong;
}

bool RoundRules::Accept(const std::vector<int>& entered) {
    const Judgement judgement = Judge(entered);
    if (judgement.verdict != Verdict::Right) return false;
    std::vector<std::string> words = SplitAnswer(answer_);
    // Removes one copy only, so a word the answer holds twice must be found twice, on other cells
    // the second time.
    words.erase(std::find(words.begin(), words.end(), judgement.word));
    for (const int cell : entered) found_[static_cast<std::size_t>(cell)] = true;
    answer_.clear();
    for (const std::string& word : words) answer_ += (answer_.empty() ? "" : " ") + word;
    return true;
}

// Plays the whole solution on a copy, leaving this round untouched. It must run before the first
// Accept: `at` counts from the start of path_, which lines up with answer_ only while no word has
// been taken off.
std::string RoundRules::SolutionProblem() const {
    RoundRules round = *this;
    std::size_t at = 0;
    for (const std::string& word : SplitAnswer(answer_)) {
        std::vector<int> cells;
        for (std::size_t i = 0; i < engine::utf8::Length(word); ++i, ++at) {
            const auto [column, row] = *RoundCheck::ParseCellKey(path_.at(at));
            cells.push_back(row * columns_ + column);
        }
        if (!round.Accept(cells))
            return "the judge refuses \"" + word + "\" on its own cells (" + round.Judge(cells).misplaced +
                   ")";
    }
    return round.Finished() ? std::string() : "the round does not end when every word is found";
}

// Looks for the first remaining word by trying each unfound cell with its first character as the
// start. Callers should compare the spelling of hint.cells with hint.word, since the cells of the
// last start tried remain when none succeeds.
RoundRules::Hint RoundRules::NextHint() const {
    Hint hint;
    hint.word = answer_.substr(0, answer_.find(' '));
    const std::u32string letters = engine::utf8::Decode(hint.word);
    if (letters.empty()) return hint;
    const std::string first = engine::utf8::Encode(letters[0]);

    for (int start = 0; start < CellCount(); ++start) {
        if (Found(start) || Character(start) != first) continue;
        hint.cells = {start};
        for (std::size_t c = 1; c < letters.size(); ++c) {
            const std::string letter = engine::utf8::Encode(letters[c]);
            // Takes the lowest-numbered free neighbour that fits and never goes back on that
            // choice. If none fits, the cells end up too few and the spelling test below rejects
            // this start.
            for (int cell = 0; cell < CellCount(); ++cell) {
                const bool taken = std::find(hint.cells.begin(), hint.cells.end(), cell) != hint.cells.end();
                if (Found(cell) || taken || !AreHintNeighbours(hint.cells.back(), cell) ||
                    Character(cell) != letter)
                    continue;
                hint.cells.push_back(cell);
                break;
            }
        }
        if (Spelt(hint.cells) == hint.word) return hint;
    }
    return hint;
}

// Without a grid no two cells are neighbours, so a hint stops at one cell. Comparing columns as
// well as rows keeps row ends apart: at width 6, cells 5 and 6 are consecutive indices but five
// columns apart.
bool RoundRules::AreHintNeighbours(int a, int b) const {
    if (!grid_ || grid_->x <= 0) return false;
    const int rows = std::abs(a / grid_->x - b / grid_->x);
    const int columns = std::abs(a % grid_->x - b % grid_->x);
    return rows <= 1 && columns <= 1;
}
