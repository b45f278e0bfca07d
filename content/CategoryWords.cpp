/*
 * Turns the word list text into a map from category name to its words. One loop cuts off a line at
 * a time, and Split cuts it at colons and then at commas.
 */
#include "content/CategoryWords.h"

#include "engine/io/Log.h"

namespace {

// Gives one part more than there are separators, empty ones included: "a,,b" gives "a", "" and
// "b", and empty text gives one empty part. The parts are views into the caller's text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::map<std::string, std::vector<std::string>> ReadCategoryWords(std::string_view text,
                                                                  std::string_view asset) {
    std::map<std::string, std::vector<std::string>> categories;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        ++lineNumber;
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // CR LF counts as one ending; taken as two, it would add an empty line and put the
            // line numbers in warnings off.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }

        const std::vector<std::string_view> parts = Split(line, ':');
        if (parts.size() < 2) continue;
        // The entry is made before its words are read, so "name:" still yields a category, with an
        // empty list.
        const auto [category, added] = categories.try_emplace(std::string(parts[0]));
        if (!added) continue;
        bool emptyWord = false;
        for (const std::string_view word : Split(parts[1], ',')) {
            if (word.empty()) {
                emptyWord = true;
            } else {
                category->second.emplace_back(word);
            }
        }
        if (emptyWord)
            engine::Log::Warning(
                "{} line {}: category '{}' has an empty word (two commas in a row or a comma at "
                "an end); it is left out",
                asset, lineNumber, category->first);
    }
    return categories;
}
