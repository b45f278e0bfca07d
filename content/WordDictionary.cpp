/*
 * Builds the word lookup from tab-separated text and keeps one shared copy for the game. Instance
 * loads the asset and runs Parse on first use, later calls return the same object, and Find looks
 * words up in it.
 */
#include "content/WordDictionary.h"

#include <memory>
#include <optional>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace {

// A null pointer means not read yet, which differs from a dictionary that was read and came out
// empty.
std::unique_ptr<WordDictionary>& Loaded() {
    static std::unique_ptr<WordDictionary> dictionary;
    return dictionary;
}

}  // namespace

WordDictionary WordDictionary::Parse(std::string_view text, std::string_view assetName) {
    WordDictionary dictionary;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed must consume all the text: npos + 1 wraps to 0, and the
        // loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before any skip, so warnings give the line's real position in the asset.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        // Exactly two tabs pass. In "ab<TAB>cd<TAB>ef" they sit at 2 and 5, so the pinyin is the 2
        // characters from 3 and the gloss starts at 6.
        if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos) {
            engine::Log::Warning(
                "{}:{}: not word, pinyin and gloss separated by two tabs; the line is skipped", assetName,
                lineNumber);
            continue;
        }
        const std::string_view word = line.substr(0, first);
        const std::string_view pinyin = line.substr(first + 1, second - first - 1);
        if (word.empty() || pinyin.empty()) {
            engine::Log::Warning("{}:{}: the word or its pinyin is empty; the line is skipped", assetName,
                                 lineNumber);
            continue;
        }
        // try_emplace leaves an existing entry untouched, so the first line for a word wins.
        const auto [entry, added] = dictionary.entries_.try_emplace(
            std::string(word), WordEntry{std::string(pinyin), std::string(line.substr(second + 1))});
        if (!added)
            engine::Log::Warning("{}:{}: {} was read on an earlier line; this one is skipped", assetName,
                                 lineNumber, word);
    }
    return dictionary;
}

const WordDictionary& WordDictionary::Instance() {
    auto& dictionary = Loaded();
    if (!dictionary) {
        const std::optional<std::string> text = engine::Resources::LoadText(asset);
        if (!text)
            engine::Log::Error("{}: the dictionary is missing; words show no pinyin or meaning", asset);
        // A missing asset still stores an empty dictionary, so the error is logged once and the
        // asset is not tried again on each call.
        dictionary = std::make_unique<WordDictionary>(Parse(text.value_or(""), asset));
    }
    return *dictionary;
}

void WordDictionary::ResetForTests() {
    // Destroys the dictionary, so references from Instance and pointers from Find must not be used
    // afterwards.
    Loaded().reset();
}

const WordEntry* WordDictionary::Find(std::string_view word) const {
    // The transparent hash and comparison let a string_view be looked up without building a
    // std::string.
    const auto found = entries_.find(word);
    return found == entries_.end() ? nullptr : &found->second;
}
