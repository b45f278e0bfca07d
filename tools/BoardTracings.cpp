/*
 * Finds the ways a word can be slid over a board and uses them to list the answer words that can
 * go wrong. RefusedWords starts a round, works out each word's own cells from the path, and hands
 * ForEachTracing a visitor that puts each tracing to the judge. The visitor ends the search at the
 * first bad tracing, so a word is listed once however many it has.
 */
#include "tools/BoardTracings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "core/round/RoundCheck.h"
#include "core/round/RoundRules.h"
#include "engine/io/Utf8.h"

namespace {
// Rows and columns are compared apart, so a row's end does not touch the next row's start: with 4
// columns, cells 3 and 4 are no neighbours, but 3 and 6 are.
bool Neighbours(int a, int b, int columns) {
    return a != b && std::abs(a % columns - b % columns) <= 1 && std::abs(a / columns - b / columns) <= 1;
}
}  // namespace

void ForEachTracing(const std::u32string& question, Grid grid, const std::u32string& word,
                    const std::function<bool(const std::vector<int>&)>& visit) {
    // An empty word would count as one finished empty tracing, and Neighbours divides by the
    // number of columns.
    if (word.empty() || grid.x <= 0 || question.size() != static_cast<std::size_t>(grid.x * grid.y)) return;
    std::vector<int> trail;
    std::vector<bool> used(question.size(), false);
    bool stopped = false;
    const std::function<void(std::size_t)> extend = [&](std::size_t next) {
        if (stopped) return;
        if (next == word.size()) {
            // The visitor sees the live trail, which changes as the search goes on, so it must
            // copy what it wants to keep.
            stopped = visit(trail);
            return;
        }
        for (int cell = 0; cell < static_cast<int>(question.size()); ++cell) {
            if (used[static_cast<std::size_t>(cell)] ||
                question[static_cast<std::size_t>(cell)] != word[next] ||
                (next > 0 && !Neighbours(trail.back(), cell, grid.x)))
                continue;
            used[static_cast<std::size_t>(cell)] = true;
            trail.push_back(cell);
            extend(next + 1);
            // The step is undone after the deeper search, which frees the cell for other tracings.
            trail.pop_back();
            used[static_cast<std::size_t>(cell)] = false;
        }
    };
    extend(0);
}

std::vector<std::string> RefusedWords(const std::string& question, Grid grid,
                                      const std::vector<std::string>& words,
                                      const std::vector<std::string>& path) {
    std::string answer;
    for (const auto& word : words) answer += (answer.empty() ? "" : " ") + word;
    std::string problem;
    const std::optional<RoundRules> round = RoundRules::Start(question, answer, path, grid, problem);
    if (!round) return words;  // a round the game would not start refuses every word

    const std::u32string cells = engine::utf8::Decode(question);
    std::vector<std::string> refused;
    std::size_t offset = 0;  // the word's first character on the path: words lie along it in answer order
    for (const auto& word : words) {
        const std::u32string letters = engine::utf8::Decode(word);
        std::set<int> own;
        // Words of 2 and 3 letters own path entries 0 to 1 and 2 to 4.
        for (std::size_t i = offset; i < offset + letters.size() && i < path.size(); ++i) {
            const auto cell = RoundCheck::ParseCellKey(path[i]);
            // A key holds the column first: column 1, row 2 on 4 columns is cell 9.
            if (cell) own.insert(cell->second * grid.x + cell->first);
        }
        offset += letters.size();
        ForEachTracing(cells, grid, letters, [&](const std::vector<int>& tracing) {
            // Its own cells in an order the judge takes are fine; anything else is refused, or taken for
            // cells of other words, which then cannot be finished.
            if (round->Judge(tracing).verdict == RoundRules::Verdict::Right &&
                std::set<int>(tracing.begin(), tracing.end()) == own)
                return false;
            refused.push_back(word);
            return true;
        });
    }
    return refused;
}
