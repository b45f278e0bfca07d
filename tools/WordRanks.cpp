/*
 * Turns a frequency file, or a list already in order, into word ranks that count up from 1 without
 * gaps. Loading first collects the counts and sorts them, since a rank depends on the whole list.
 * Either way of filling replaces the earlier ranks, but a file that cannot be opened leaves them
 * as they were.
 */
#include "tools/WordRanks.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace {
struct Counted {
    std::string word;
    long long count;
};
}  // namespace

bool WordRanks::Load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::ifstream in(file);
    if (!in) {
        problems.push_back(file.string() +
                           ": cannot read the word frequencies (is python3-jieba installed?)");
        return false;
    }
    std::vector<Counted> counted;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto space = line.find(' ');
        const auto end = line.find(' ', space == std::string::npos ? line.size() : space + 1);
        long long count = 0;
        // For "word 12 n" the range from first to last is "12". Without a space both point at the
        // line's end, so the parse fails on an empty range. A count such as "12x" fails because
        // stop falls short of last.
        const char* first = line.data() + (space == std::string::npos ? line.size() : space + 1);
        const char* last = line.data() + (end == std::string::npos ? line.size() : end);
        const auto [stop, error] = std::from_chars(first, last, count);
        if (space == 0 || space == std::string::npos || error != std::errc{} || stop != last) {
            problems.push_back(file.string() + ":" + std::to_string(lineNumber) +
                               ": a frequency line is \"<word> <count> [<part of speech>]\"");
            continue;
        }
        counted.push_back({line.substr(0, space), count});
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [](const Counted& a, const Counted& b) { return a.count > b.count; });
    ranks_.clear();
    // A repeated word keeps its better rank and uses up no number: b 9, a 7, a 5 give b rank 1 and
    // a rank 2.
    for (const Counted& entry : counted) ranks_.try_emplace(entry.word, static_cast<int>(ranks_.size()) + 1);
    // Reported lines do not fail the load as long as one word was ranked.
    return !ranks_.empty();
}

void WordRanks::Assign(const std::vector<std::string>& mostFrequentFirst) {
    ranks_.clear();
    for (const auto& word : mostFrequentFirst) ranks_.try_emplace(word, static_cast<int>(ranks_.size()) + 1);
}

std::optional<int> WordRanks::Rank(std::string_view word) const {
    const auto found = ranks_.find(std::string(word));
    if (found == ranks_.end()) return std::nullopt;
    return found->second;
}
