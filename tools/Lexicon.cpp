/*
 * Holds the known words from two sources: the word files named by a lexicon configuration, and a
 * folder of allow-lists that give each word a kind. Loading reports unreadable files and malformed
 * allow-list lines as problems and carries on with the rest where it can. Contains accepts a word
 * from either source, while AllowedKind answers from the allow-lists alone.
 */
#include "tools/Lexicon.h"

#include <algorithm>
#include <fstream>

#include "engine/io/Utf8.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kKinds[] = {"film", "book", "person", "place", "thing", "word", "idiom", "saying"};

// Dropping the carriage return lets files with CRLF line ends read like the others, since getline
// leaves it on the line. The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}
}  // namespace

// Returns true as soon as any word is held, so a true result can still come with problems, such as
// one word file of several that could not be read.
bool Lexicon::LoadLexicon(const fs::path& configuration, std::vector<std::string>& problems) {
    std::ifstream ini(configuration);
    if (!ini) {
        problems.push_back(configuration.string() +
                           ": cannot read the lexicon configuration (is friso-dict installed?)");
        return false;
    }
    // The configuration lists the word files between "__LEX_CJK_WORDS__ :[" and "]".
    std::vector<std::string> files;
    bool inWords = false;
    for (std::string line; std::getline(ini, line);) {
        const std::string_view text = Trim(line);
        if (text.starts_with("#")) continue;
        // The opening line only switches the state and is not itself taken for a file name. The
        // list ends at a line that starts with the bracket.
        if (text.starts_with("__LEX_CJK_WORDS__")) {
            inWords = true;
        } else if (inWords && text.starts_with("]")) {
            inWords = false;
        } else if (inWords && !text.empty()) {
            std::string_view name = text;
            // An entry "a.lex ;" loses the semicolon here, and the second Trim removes the space
            // that stood before it.
            if (name.ends_with(";")) name.remove_suffix(1);
            files.emplace_back(Trim(name));
        }
    }
    if (files.empty()) {
        problems.push_back(configuration.string() + ": names no word lists under __LEX_CJK_WORDS__");
        return false;
    }
    for (const auto& name : files) {
        // Names are resolved against the configuration's own folder, not the working directory.
        const fs::path file = configuration.parent_path() / name;
        std::ifstream in(file);
        if (!in) {
            problems.push_back(file.string() + ": cannot read this lexicon file");
            continue;
        }
        for (std::string line; std::getline(in, line);) {
            const std::string_view entry = Trim(line);
            // The word is what stands before the first slash, so "词/x/y" gives "词". Without a
            // slash find returns npos and the whole line is the word; a line that starts with a
            // slash gives none.
            const std::string_view word = entry.substr(0, entry.find('/'));
            if (!word.empty()) words_.emplace(word);
        }
    }
    return !words_.empty();
}

void Lexicon::LoadAllowLists(const fs::path& folder, std::vector<std::string>& problems) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".tsv") files.push_back(entry.path());
    // With an error code the iterator does not throw on a folder it cannot open but starts at its
    // end, so the loop above runs zero times and the failure shows only here.
    if (error) {
        problems.push_back(folder.string() + ": cannot read the allow-list folder: " + error.message());
        return;
    }
    // A directory is listed in no fixed order; sorting keeps the order of the problems the same
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            const std::string_view text = Trim(line);
            if (text.empty() || text.starts_with("#")) continue;
            const auto tab = text.find('\t');
            const std::string where = file.filename().string() + ":" + std::to_string(lineNumber) + ": ";
            // The line is already trimmed, so a word followed by a tab and nothing else has lost
            // that tab and is reported here.
            if (tab == std::string_view::npos) {
                problems.push_back(where + "an allow-list line is \"<word><TAB><kind>\"");
                continue;
            }
            const std::string_view word = Trim(text.substr(0, tab));
            // The kind is everything after the first tab, so a third column would become part of
            // it and make the kind unknown.
            const std::string_view kind = Trim(text.substr(tab + 1));
            if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) {
                problems.push_back(where + "unknown kind \"" + std::string(kind) + "\" for " +
                                   std::string(word));
                continue;
            }
            // An idiom has four characters; a longer fixed phrase is a saying, kept out of the 成语 groups.
            if (kind == "idiom" && engine::utf8::Length(word) != 4) {
                problems.push_back(where + std::string(word) + " is marked idiom but has " +
                                   std::to_string(engine::utf8::Length(word)) +
                                   " characters: an idiom has four; mark a longer phrase as a saying");
                continue;
            }
            allowed_.emplace(word, kind);
        }
    }
}

bool Lexicon::Contains(std::string_view word) const {
    const std::string key(word);
    return words_.contains(key) || allowed_.contains(key);
}

// A word known only from the lexicon files gives nullopt, although Contains accepts it.
std::optional<std::string> Lexicon::AllowedKind(std::string_view word) const {
    const auto it = allowed_.find(std::string(word));
    if (it == allowed_.end()) return std::nullopt;
    return it->second;
}
