/*
 * Parses the dictionary asset first, turning what the parser logs into problems, then looks up
 * each word of the level table and of the challenge word lists in it. Both sources go through one
 * lookup, which adds a problem at the line that uses the word. A missing dictionary ends the run
 * with that single problem, since otherwise each word would be reported. A word used in several
 * places is reported at each of them.
 */
#include "tools/DictionaryCheck.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "content/CategoryWords.h"
#include "content/Level.h"
#include "content/TableReader.h"
#include "content/WordDictionary.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"

namespace {

constexpr std::string_view kWordList = "category_words_all";
constexpr std::string_view kHowToFix = "run tools/dictionary (npm run build) to add it";

// The dictionary's own complaints, "<asset>:<line>: reason", as problems of that line.
void AddSkippedLines(const engine::LogCapture& log, std::vector<Problem>& problems) {
    const std::string prefix = fmt::format("{}:", WordDictionary::asset);
    for (const auto& line : log.Lines()) {
        if (line.level < engine::LogLevel::Warning) continue;
        std::string_view text = line.text;
        int number = 0;
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            text.remove_prefix(static_cast<std::size_t>(end - text.data()));
            if (text.starts_with(": ")) text.remove_prefix(2);
        }
        problems.push_back({std::string(WordDictionary::asset), number, std::string(text)});
    }
}

}  // namespace

std::vector<Problem> CheckDictionary() {
    std::vector<Problem> problems;
    const std::optional<std::string> asset = engine::Resources::LoadText(WordDictionary::asset);
    if (!asset) {
        problems.push_back({std::string(WordDictionary::asset), 0, "the dictionary is missing"});
        return problems;
    }
    WordDictionary dictionary;
    {
        // The capture lives only for this block, so the messages read from it come from parsing
        // the dictionary and not from the tables loaded further down. They have to be taken before
        // the block ends.
        const engine::LogCapture log;
        dictionary = WordDictionary::Parse(*asset, WordDictionary::asset);
        AddSkippedLines(log, problems);
    }
    const auto check = [&](std::string_view file, int line, const std::string& word, std::string_view where) {
        if (!dictionary.Find(word))
            problems.push_back({std::string(file), line,
                                fmt::format("{} ({}) has no pinyin in {}: {}", word, where,
                                            WordDictionary::asset, kHowToFix)});
    };

    // The table's own faults are the content check's; here only its words count.
    Data::Level::LoadAll();
    // The loaded levels give the words and the raw rows give the line numbers; the id in a row's
    // first cell joins the two. A row whose id has no loaded level is passed over.
    const auto table =
        Data::ReadTable(engine::Resources::LoadText(Data::Level::asset).value_or(""), Data::Level::asset);
    for (const auto& row : table.rows) {
        if (row.cells.empty()) continue;
        const Data::Level* level = Data::Level::items().Find(row.cells[0]);
        if (!level) continue;
        for (const auto& word : level->words) check(Data::Level::asset, row.line, word, "level " + level->id);
    }

    // Line by line, so that each word is named with its line; each line is read by the game's own reader.
    const std::string words = engine::Resources::LoadText(kWordList).value_or("");
    std::string_view rest = words;
    // The loop stops when nothing is left, so a newline at the end of the file does not start
    // another line.
    for (int line = 1; !rest.empty(); ++line) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view text = rest.substr(0, end);
        const bool crlf = end != std::string_view::npos && rest[end] == '\r' && end + 1 < rest.size() &&
                          rest[end + 1] == '\n';
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + (crlf ? 2 : 1));
        for (const auto& [category, categoryWords] : ReadCategoryWords(text, kWordList))
            for (const auto& word : categoryWords) check(kWordList, line, word, category);
    }
    return problems;
}
