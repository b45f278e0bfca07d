// The word rules of the content check: characters repeated within a level, words that mean the same,
// words inside another of their group, words in two stages, idioms, and the difficulty curve by stage.
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "content/Level.h"
#include "content/Stage.h"
#include "content/TableReader.h"
#include "engine/io/Resources.h"
#include "engine/io/Utf8.h"
#include "tools/ContentCheck.h"

namespace {
const std::string kLevelFile(Data::Level::asset);
const std::string kStageFile(Data::Stage::asset);
const std::string kSynonymList = "tools/synonyms.txt";

// The test is on the ending, so a longer name that closes with 成语 counts as well, while a name
// that only holds it further in does not.
bool IsIdiomGroup(const std::string& name) {
    return name.ends_with("成语");
}

// Finds the stage's row by comparing its first cell with the number written as plain text, so a
// cell "01" would not match stage 1. The table is read again on each call, which happens only when
// the curve has a problem to report. A stage without a row gives 0, the line that stands for the
// file as a whole.
int LineOfStage(int stage) {
    for (const auto& row :
         Data::ReadTable(engine::Resources::LoadText(Data::Stage::asset).value_or(""), Data::Stage::asset)
             .rows)
        if (!row.cells.empty() && row.cells[0] == std::to_string(stage)) return row.line;
    return 0;
}
}  // namespace

void ContentCheck::CheckIdioms(const std::string& file, int line, const std::string& name,
                               const std::vector<std::string>& words) {
    if (!IsIdiomGroup(name)) return;
    for (const auto& word : words) {
        // A word missing from the allow-lists has no kind, which never equals "saying", so it goes
        // on to the length test. A listed saying is reported whatever its length, and the else
        // keeps it to one problem per word.
        if (lexicon_.AllowedKind(word) == "saying")
            Add(file, line, fmt::format("{}: a saying, not an idiom, filed under {}", word, name));
        else if (engine::utf8::Length(word) != 4)
            Add(file, line,
                fmt::format("{}: {} characters under {}, which holds four-character idioms", word,
                            engine::utf8::Length(word), name));
    }
}

void ContentCheck::CheckLevelWords() {
    // The map points into levels_, so levels_ must not grow or be reordered while this loop runs.
    std::map<std::string, const MainLevel*> firstUse;
    for (const MainLevel& level : levels_) {
        // Counts run over all words of the level together, and a character doubled inside one word
        // counts twice. Four words sharing one character give 4, which is over kMaxRepeats.
        std::map<char32_t, int> repeats;
        for (const auto& word : level.words)
            for (char32_t c : engine::utf8::Decode(word)) ++repeats[c];
        for (const auto& [c, count] : repeats) {
            if (count <= kMaxRepeats) continue;
            // Each word is listed once even if it holds the character twice, so the list can be
            // shorter than the count. It has at least one entry, because the count came from these
            // same words, and front() relies on that.
            std::vector<std::string> holders;
            for (const auto& word : level.words)
                if (engine::utf8::Decode(word).find(c) != std::u32string::npos) holders.push_back(word);
            Add(kLevelFile, level.line,
                fmt::format("{}: the character {} appears {} times in level {} (at most {}): {}",
                            holders.front(), engine::utf8::Encode(c), count, level.id, kMaxRepeats,
                            fmt::join(holders, " ")));
        }
        for (const auto& [first, same] : sets_.Synonyms(level.words))
            Add(kLevelFile, level.line,
                fmt::format("{}: means the same as {} in level {} ({})", same, first, level.id,
                            kSynonymList));
        for (const auto& word : level.words) {
            // try_emplace leaves the first use in place, so later uses are compared with the
            // earliest level in levels_ order. A word returning within its own stage is not
            // reported here.
            const auto [earlier, fresh] = firstUse.try_emplace(word, &level);
            if (!fresh && earlier->second->stage != level.stage)
                Add(kLevelFile, level.line,
                    fmt::format("{}: used in stage {} (level {}) and again in stage {} (level {})", word,
                                earlier->second->stage, earlier->second->id, level.stage, level.id));
            // A word without a rank is given 20001, one past the limit, and so counts as too rare
            // unless it is on the everyday list. Rank 20000 itself still passes.
            if (level.stage == 1 && !sets_.IsEveryday(word) &&
                ranks_.Rank(word).value_or(kFirstStageRank + 1) > kFirstStageRank)
                Add(kLevelFile, level.line,
                    fmt::format(
                        "{}: beyond the {} most frequent words, too rare for the first stage (or list it "
                        "in tools/everyday.txt)",
                        word, kFirstStageRank));
        }
        CheckIdioms(kLevelFile, level.line, level.groupName, level.words);
    }
}

// A short word inside a long one of another level of the group: the player meets both in one group and
// learns to look for the short one on the long one's cells.
void ContentCheck::CheckGroupWords() {
    // Each pair of levels is visited in both orders, so a contained word is found whichever of the
    // two levels holds the longer one. Words of the same level are not compared with each other.
    for (std::size_t a = 0; a < levels_.size(); ++a)
        for (std::size_t b = 0; b < levels_.size(); ++b) {
            const MainLevel& outer = levels_[a];
            const MainLevel& inner = levels_[b];
            if (a == b || outer.stage != inner.stage || outer.group != inner.group) continue;
            // Sizes are in bytes and must differ, so the same word in two levels is no match. The
            // byte search suits UTF-8, where one valid character's bytes cannot begin in the
            // middle of another's.
            for (const auto& big : outer.words)
                for (const auto& small : inner.words)
                    if (big.size() > small.size() && big.find(small) != std::string::npos)
                        Add(kLevelFile, inner.line,
                            fmt::format("{}: lies inside {} of level {} in the same group", small, big,
                                        outer.id));
        }
}

void ContentCheck::CheckCurve() {
    struct Figures {
        int words = 0;
        std::size_t characters = 0;
        int rare = 0;
    };
    // The ordered map hands the stages over by rising number, which the comparison with earlier
    // stages depends on. A stage gets an entry only through a word, so one without words takes no
    // part.
    std::map<int, Figures> byStage;
    for (const MainLevel& level : levels_)
        for (const auto& word : level.words) {
            Figures& figures = byStage[level.stage];
            ++figures.words;
            figures.characters += engine::utf8::Length(word);
            // The comparison adds 1 or 0. A word without a rank is taken as 50001 and counts as
            // rare.
            figures.rare += ranks_.Rank(word).value_or(kRareRank + 1) > kRareRank;
        }
    double topLength = 0, topRare = 0;
    int topLengthStage = 0, topRareStage = 0;
    for (const auto& [stage, figures] : byStage) {
        if (figures.words == 0) continue;
        const double length = static_cast<double>(figures.characters) / figures.words;
        const double rare = static_cast<double>(figures.rare) / figures.words;
        // The yardstick is the highest mean so far, not the previous stage's, so a slow slide is
        // caught too: with means 2.50, 2.45 and 2.38 the third is only 0.07 below the second but
        // 0.12 below the first, and is reported.
        if (length < topLength - kLengthTolerance)
            Add(kStageFile, LineOfStage(stage),
                fmt::format(
                    "stage {}: mean word length {:.2f} falls below stage {}'s {:.2f} (by more than {:.2f})",
                    stage, length, topLengthStage, topLength, kLengthTolerance));
        if (rare < topRare - kRareShareTolerance)
            Add(kStageFile, LineOfStage(stage),
                fmt::format("stage {}: {:.1f} % of its words lie beyond frequency rank {}, below stage {}'s "
                            "{:.1f} % (by more than {:.0f} points)",
                            stage, 100 * rare, kRareRank, topRareStage, 100 * topRare,
                            100 * kRareShareTolerance));
        // The peaks move only after both tests, so a stage is measured against earlier ones alone.
        // On a tie the earlier stage keeps the peak and is the one named in the message.
        if (length > topLength) topLength = length, topLengthStage = stage;
        if (rare > topRare) topRare = rare, topRareStage = stage;
    }
}

// Applies the synonym and idiom rules to a challenge list, with the list's name standing where a
// level has its group name. The limit on repeated characters is not applied here.
void ContentCheck::CheckListWords(int line, const std::string& name, const std::vector<std::string>& words) {
    const std::string file = "category_words_all";
    for (const auto& [first, same] : sets_.Synonyms(words))
        Add(file, line, fmt::format("{}: means the same as {} in {} ({})", same, first, name, kSynonymList));
    CheckIdioms(file, line, name, words);
}
