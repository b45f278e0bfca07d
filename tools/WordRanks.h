#pragma once
// WordRanks: how common a word is, as its rank in a word-frequency list (1 = the most frequent).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class WordRanks {
public:
    // Debian's python3-jieba: dict.txt, one "<word> <corpus count> <part of speech>" a line.
    static constexpr const char* kDefaultFile = "/usr/lib/python3/dist-packages/jieba/dict.txt";

    // Ranks the words by count, highest first; equal counts keep the file's order. Problems (a missing
    // file, a line without a count) are added to `problems` with file and line.
    bool Load(const std::filesystem::path& file, std::vector<std::string>& problems);
    // For tests: the words ranked in the order given.
    void Assign(const std::vector<std::string>& mostFrequentFirst);

    // nullopt when the list does not hold the word.
    std::optional<int> Rank(std::string_view word) const;
    std::size_t Size() const { return ranks_.size(); }

private:
    std::unordered_map<std::string, int> ranks_;
};
