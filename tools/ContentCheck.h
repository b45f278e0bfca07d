#pragma once
// ContentCheck: every rule the game's content must keep, checked over an assets folder.

#include <string>
#include <vector>

#include "core/board/Grid.h"
#include "tools/Lexicon.h"

namespace Data {
struct Level;
}

struct Problem {
    std::string file;  // the asset, as the game names it ("Config/level")
    int line = 0;      // from 1; 0 when the problem is the file's as a whole
    std::string reason;

    friend bool operator<(const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line != b.line ? a.line < b.line : a.reason < b.reason;
    }
};

// Reads the content through the game's own loaders from the current engine::Resources root (the caller
// points it at the folder to check) and lists every problem found: tables the loaders complain about,
// stages and levels that break the catalogue's rules, boards that do not fill, words that are not real,
// word lists, challenge tags and the categories' board coverage, and the board maps.
class ContentCheck {
public:
    // The challenge mode must offer this many categories with a board of every size.
    static constexpr int kCategoriesCoveringEverySize = 20;

    explicit ContentCheck(const Lexicon& lexicon) : lexicon_(lexicon) {}

    std::vector<Problem> Run();

private:
    void CheckTables();
    void CheckConfiguration();
    void CheckStagesAndLevels();
    void CheckWordLists();
    void CheckChallengeCoverage();
    void CheckMaps();
    void FillBoard(int line, const Data::Level& level, Grid grid);
    void CheckWord(const std::string& file, int line, const std::string& word, const std::string& where);
    void Add(std::string file, int line, std::string reason);

    const Lexicon& lexicon_;
    std::vector<Problem> problems_;
};
