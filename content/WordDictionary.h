#pragma once
// WordDictionary: the pinyin and meaning of every content word, read from the dictionary asset.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

struct WordEntry {
    std::string pinyin;  // tone marks, one syllable per character: "xī guā"
    std::string gloss;   // English senses joined by "; "; empty when the dictionary has only the pinyin
};

// The asset holds one "word<TAB>pinyin<TAB>gloss" line per word; blank lines and lines starting with "#"
// are skipped. A line without exactly three fields, with an empty word or pinyin, or repeating a word
// already read is logged as "<asset>:<line>: reason" and skipped; the rest of the asset is kept.
class WordDictionary {
public:
    static constexpr std::string_view asset = "dictionary/words.tsv";

    static WordDictionary Parse(std::string_view text, std::string_view assetName);
    // The game's dictionary, read from the asset on first use (an error logged when it is missing).
    static const WordDictionary& Instance();
    static void ResetForTests();

    // The word's entry, or nullptr when the dictionary does not hold it.
    const WordEntry* Find(std::string_view word) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, WordEntry, Hash, std::equal_to<>> entries_;
};
