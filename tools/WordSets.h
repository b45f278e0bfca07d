#pragma once
// WordSets: the reviewed word lists of the content check that are not lexicons: groups of words that mean
// the same thing, and everyday words a news-heavy frequency list undercounts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class WordSets {
public:
    // Each line that is not empty or a "#" comment is one set: its words separated by spaces. A line of
    // one word, or a word already in another set, is added to `problems` with file and line.
    void LoadSynonyms(const std::filesystem::path& file, std::vector<std::string>& problems);
    // Each line that is not empty or a "#" comment is one word.
    void LoadEveryday(const std::filesystem::path& file, std::vector<std::string>& problems);

    // Each word of `words` that shares a synonym set with an earlier one, paired with the first of them.
    std::vector<std::pair<std::string, std::string>> Synonyms(const std::vector<std::string>& words) const;
    bool IsEveryday(std::string_view word) const;

private:
    std::unordered_map<std::string, int> synonymSet_;  // word -> its set's number
    std::unordered_map<std::string, int> everyday_;    // word -> its line
};
