#pragma once
// Lexicon: the words the content check accepts as real: a Chinese lexicon plus reviewed allow-lists.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Lexicon {
public:
    // Debian's friso-dict: its configuration file names the word lists.
    static constexpr const char* kDefaultConfiguration = "/usr/share/friso/dict/UTF-8/friso.lex.ini";

    // Reads the word lists named under __LEX_CJK_WORDS__ in the configuration file. Problems (a missing
    // file) are added to `problems`.
    bool LoadLexicon(const std::filesystem::path& configuration, std::vector<std::string>& problems);
    // Reads every *.tsv in the folder: "<word>\t<kind>" lines, "#" comments. Malformed lines and unknown
    // kinds are added to `problems` with file and line.
    void LoadAllowLists(const std::filesystem::path& folder, std::vector<std::string>& problems);

    bool Contains(std::string_view word) const;
    // The kind an allow-list gives the word, if any.
    std::optional<std::string> AllowedKind(std::string_view word) const;
    std::size_t LexiconSize() const { return words_.size(); }

private:
    std::unordered_set<std::string> words_;
    std::unordered_map<std::string, std::string> allowed_;
};
