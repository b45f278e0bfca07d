/*
 * Reads hand-kept word lists and answers which words of a text share a meaning and which are
 * everyday words. Both loaders go through ReadLines, which yields nothing for an unreadable file,
 * so they then report the problem and add no words. A synonym set has no name of its own: its line
 * number identifies it, both in the lookup and in messages.
 */
#include "tools/WordSets.h"

#include <fstream>
#include <sstream>

namespace {
// The words of each line that is not empty or a comment, with its line number.
std::vector<std::pair<int, std::vector<std::string>>> ReadLines(const std::filesystem::path& file,
                                                                std::vector<std::string>& problems) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    std::ifstream in(file);
    if (!in) {
        problems.push_back(file.string() + ": cannot read this word list");
        return lines;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Splitting on whitespace also drops a trailing carriage return, so files with CRLF ends
        // read the same. Only a first word starting with "#" makes a comment; a later one counts
        // as a word.
        std::istringstream words(line);
        std::vector<std::string> entry;
        for (std::string word; words >> word;) entry.push_back(word);
        if (entry.empty() || entry.front().starts_with("#")) continue;
        lines.emplace_back(lineNumber, std::move(entry));
    }
    return lines;
}
}  // namespace

void WordSets::LoadSynonyms(const std::filesystem::path& file, std::vector<std::string>& problems) {
    for (const auto& [line, words] : ReadLines(file, problems)) {
        const std::string where = file.filename().string() + ":" + std::to_string(line) + ": ";
        if (words.size() < 2) {
            problems.push_back(where + "a synonym set needs two words or more");
            continue;
        }
        // A word stays in the first set that claimed it, while the line's other words still join
        // this one. Repeating a word within one line is reported as well.
        for (const auto& word : words)
            if (!synonymSet_.try_emplace(word, line).second)
                problems.push_back(where + word + " is already in the set of line " +
                                   std::to_string(synonymSet_.at(word)));
    }
}

void WordSets::LoadEveryday(const std::filesystem::path& file, std::vector<std::string>& problems) {
    for (const auto& [line, words] : ReadLines(file, problems)) {
        if (words.size() != 1) {
            problems.push_back(file.filename().string() + ":" + std::to_string(line) +
                               ": one word a line in the everyday list");
            continue;
        }
        everyday_.try_emplace(words.front(), line);
    }
}

std::vector<std::pair<std::string, std::string>> WordSets::Synonyms(
    const std::vector<std::string>& words) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Points into `words`, which outlives this map, so no strings are copied.
    std::unordered_map<int, const std::string*> firstOfSet;
    for (const auto& word : words) {
        const auto set = synonymSet_.find(word);
        if (set == synonymSet_.end()) continue;
        const auto [earlier, fresh] = firstOfSet.try_emplace(set->second, &word);
        // With a, b and c in one set, the input a, b, c gives (a, b) and (a, c), not (b, c). The
        // same word twice makes no pair.
        if (!fresh && *earlier->second != word) pairs.emplace_back(*earlier->second, word);
    }
    return pairs;
}

bool WordSets::IsEveryday(std::string_view word) const {
    return everyday_.contains(std::string(word));
}
