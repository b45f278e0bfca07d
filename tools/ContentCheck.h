#pragma once
// ContentCheck: every rule the game's content must keep, checked over an assets folder.

#include <string>
#include <vector>

#include "core/board/Grid.h"
#include "tools/Lexicon.h"
#include "tools/WordRanks.h"
#include "tools/WordSets.h"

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
// stages and levels that break the catalogue's rules, boards that do not fill or on which the judge would
// refuse a rightly spelled word, words that are not real, repeat a character too often, mean the same as
// another or return in another stage, the difficulty curve, word lists, challenge tags and the categories'
// board coverage, and the board maps.
class ContentCheck {
public:
    // The challenge mode must offer this many categories with a board of every size.
    static constexpr int kCategoriesCoveringEverySize = 20;
    // A size a category offers must give this many different boards in every generation.
    static constexpr int kBoardsPerGeneration = 3;
    // One character at most this often in a level: more, and its words can be slid over each other's cells.
    static constexpr int kMaxRepeats = 3;
    // Boards laid per level, with the seeds 1 … kBoardSeeds, to find words the judge would refuse.
    static constexpr int kBoardSeeds = 20;
    static constexpr int kMaxRefusingBoardsPerLevel = 2;
    static constexpr double kMaxRefusingShare = 0.02;
    // A word beyond this frequency rank counts as rare; the first stage holds words within kFirstStageRank
    // (or on the everyday list).
    static constexpr int kRareRank = 50000;
    static constexpr int kFirstStageRank = 20000;
    // The curve: a stage's mean word length and rare-word share may lie this far below the highest of the
    // stages before it, and no further.
    static constexpr double kLengthTolerance = 0.10;
    static constexpr double kRareShareTolerance = 0.05;

    ContentCheck(const Lexicon& lexicon, const WordRanks& ranks, const WordSets& sets)
        : lexicon_(lexicon), ranks_(ranks), sets_(sets) {}

    std::vector<Problem> Run();

private:
    // A main-mode level that belongs to a group of its stage.
    struct MainLevel {
        int stage = 0;
        int group = 0;
        int index = 0;  // within its group, as the game counts it
        int line = 0;
        std::string id;
        std::string groupName;
        std::vector<std::string> words;
    };

    void CheckTables();
    void CheckConfiguration();
    void CheckStagesAndLevels();
    void CheckLevelWords();
    void CheckGroupWords();
    void CheckCurve();
    void CheckBoards();
    void CheckWordLists();
    void CheckListWords(int line, const std::string& name, const std::vector<std::string>& words);
    void CheckChallengeCoverage();
    void CheckMaps();
    void FillBoard(int line, const Data::Level& level, Grid grid);
    void CheckWord(const std::string& file, int line, const std::string& word, const std::string& where);
    // Words of a 成语 group or category that are no four-character idiom.
    void CheckIdioms(const std::string& file, int line, const std::string& name,
                     const std::vector<std::string>& words);
    void Add(std::string file, int line, std::string reason);

    const Lexicon& lexicon_;
    const WordRanks& ranks_;
    const WordSets& sets_;
    std::vector<MainLevel> levels_;
    std::vector<Problem> problems_;
};
