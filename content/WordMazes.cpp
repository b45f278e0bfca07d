#include "content/WordMazes.h"

#include <algorithm>
#include <cstddef>

#include "engine/io/Random.h"
#include "engine/io/Utf8.h"

namespace {

constexpr int kPasses = 101;
constexpr int kAttemptsPerPass = 101;

// Lengths are counted once: an attempt that gives its words back runs up to 101 x 101 times.
struct PoolWord {
    std::string text;
    int length = 0;
};
using Words = std::vector<PoolWord>;

enum class Attempt {
    Exact,        // the drawn words fill the board: recorded, the pass ends
    Shortened,    // large board, last word given back: recorded, the pass ends
    Swapped,      // small board, last word swapped for one that fills exactly: recorded, attempts go on
    GivenBack,    // small board, no word to swap in: every drawn word back in the pool, attempts go on
    PoolEmptied,  // the pool ran out before the board was full: the drawn words are dropped, the pass ends
};

PoolWord TakeRandom(Words& pool) {
    const auto at = pool.begin() + engine::Random::Range(0, static_cast<int>(pool.size()));
    PoolWord word = std::move(*at);
    pool.erase(at);
    return word;
}

Attempt Draw(Words& pool, Words& current, Grid size) {
    current.clear();
    int need = size.x * size.y;
    while (need > 0) {
        if (pool.empty()) return Attempt::PoolEmptied;
        current.push_back(TakeRandom(pool));
        need -= current.back().length;
    }
    if (need == 0) return Attempt::Exact;

    if (size.x >= 7 && size.y >= 6) {
        pool.push_back(std::move(current.back()));
        current.pop_back();
        return Attempt::Shortened;
    }
    const int fitting = current.back().length + need;
    const auto swap = std::find_if(pool.begin(), pool.end(),
                                   [fitting](const PoolWord& word) { return word.length == fitting; });
    if (swap != pool.end()) {
        PoolWord replaced = std::move(current.back());
        current.back() = std::move(*swap);
        pool.erase(swap);
        pool.push_back(std::move(replaced));
        return Attempt::Swapped;
    }
    for (PoolWord& word : current) pool.push_back(std::move(word));
    current.clear();
    return Attempt::GivenBack;
}

std::string Joined(const Words& words) {
    std::string board;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) board += ' ';
        board += words[i].text;
    }
    return board;
}

}  // namespace

std::vector<std::string> MakeWordMazes(const std::vector<std::string>& words, Grid size) {
    std::vector<std::string> boards;
    Words pool;
    int total = 0;
    for (const std::string& word : words) {
        pool.push_back({word, static_cast<int>(engine::utf8::Length(word))});
        total += pool.back().length;
    }
    if (total < size.x * size.y) return boards;

    Words current;
    for (int pass = 0; pass < kPasses && !pool.empty(); ++pass) {
        for (int attempt = 0; attempt < kAttemptsPerPass; ++attempt) {
            const Attempt result = Draw(pool, current, size);
            if (result == Attempt::PoolEmptied) break;
            if (result != Attempt::GivenBack && !current.empty()) boards.push_back(Joined(current));
            if (result == Attempt::Exact || result == Attempt::Shortened) break;
        }
    }
    return boards;
}
