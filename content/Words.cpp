/*
 * Converts between word lists and space-separated text byte by byte, which suits UTF-8 because a
 * space byte never occurs inside a multi-byte character.
 */
#include "content/Words.h"

std::string JoinWords(std::span<const std::string> words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += ' ';
        text += words[i];
    }
    return text;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    while (true) {
        const std::size_t space = text.find(' ');
        // With no space left, the npos count takes the whole rest, so empty text gives one empty
        // word.
        words.emplace_back(text.substr(0, space));
        if (space == std::string_view::npos) return words;
        text.remove_prefix(space + 1);
    }
}

std::string WithoutSpaces(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') chars += c;
    }
    return chars;
}
