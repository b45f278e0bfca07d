// The board rule of the content check: on boards laid by the game itself, no answer word may be slid over
// cells the judge refuses, or a player who spelled it rightly is told to choose again.
#include <fmt/format.h>

#include "content/GameData.h"
#include "content/Level.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Random.h"
#include "tools/BoardTracings.h"
#include "tools/ContentCheck.h"

void ContentCheck::CheckBoards() {
    const std::string file(Data::Level::asset);
    int boards = 0, refusing = 0;
    for (const MainLevel& level : levels_) {
        std::vector<int> seeds;
        std::vector<std::string> words;
        for (int seed = 1; seed <= kBoardSeeds; ++seed) {
            engine::Random::Seed(static_cast<std::uint64_t>(seed));
            const engine::LogCapture quiet;  // a level that cannot be laid is reported by FillBoard
            const LevelData* data = GameData::Instance().GetLevelData(level.stage, level.group, level.index);
            if (!data) break;
            ++boards;
            const auto refused = RefusedWords(data->question, data->grid, level.words, data->path);
            if (refused.empty()) continue;
            ++refusing;
            seeds.push_back(seed);
            for (const auto& word : refused)
                if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        }
        if (static_cast<int>(seeds.size()) > kMaxRefusingBoardsPerLevel)
            Add(file, level.line,
                fmt::format(
                    "{}: on {} of {} boards of level {} (seeds {}) a word can be slid over other cells "
                    "and would be refused: {}",
                    words.front(), seeds.size(), kBoardSeeds, level.id, fmt::join(seeds, " "),
                    fmt::join(words, " ")));
    }
    if (boards > 0 && refusing > kMaxRefusingShare * boards)
        Add(file, 0,
            fmt::format("{} of {} boards ({:.1f} %) hold a word that can be slid over other cells; at most "
                        "{:.0f} % may",
                        refusing, boards, 100.0 * refusing / boards, 100 * kMaxRefusingShare));
}
