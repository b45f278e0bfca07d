/*
 * Runs the content checks from the command line and reports what they find. The word sources are
 * loaded first, then ContentCheck and CheckDictionary run, and their problems are printed on
 * stdout with a count on stderr.
 */
#include "tools/CheckCommand.h"

#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "tools/Arguments.h"
#include "tools/ContentCheck.h"
#include "tools/DictionaryCheck.h"
#include "tools/Lexicon.h"
#include "tools/WordRanks.h"
#include "tools/WordSets.h"

int RunCheckCommand(const std::vector<std::string>& args) {
    const Arguments arguments(
        args, {"--assets", "--allow", "--lexicon", "--frequencies", "--synonyms", "--everyday"}, {});
    if (!arguments.Error().empty()) {
        fmt::print(stderr, "check: {}\n", arguments.Error());
        return 2;
    }
    // The root must be set before ContentCheck runs, since it reads the tables, the word list and
    // the maps through Resources.
    engine::Resources::SetRoot(arguments.Value("--assets").value_or(TALLYFERN_SOURCE_DIR "/assets"));

    // A source that fails to load does not stop the run, but its problems count in the total
    // below, so the exit code cannot be 0.
    std::vector<std::string> setupProblems;
    Lexicon lexicon;
    lexicon.LoadLexicon(arguments.Value("--lexicon").value_or(Lexicon::kDefaultConfiguration), setupProblems);
    lexicon.LoadAllowLists(arguments.Value("--allow").value_or(TALLYFERN_SOURCE_DIR "/tools/allow"),
                           setupProblems);
    WordRanks ranks;
    ranks.Load(arguments.Value("--frequencies").value_or(WordRanks::kDefaultFile), setupProblems);
    WordSets sets;
    sets.LoadSynonyms(arguments.Value("--synonyms").value_or(TALLYFERN_SOURCE_DIR "/tools/synonyms.txt"),
                      setupProblems);
    sets.LoadEveryday(arguments.Value("--everyday").value_or(TALLYFERN_SOURCE_DIR "/tools/everyday.txt"),
                      setupProblems);
    for (const auto& problem : setupProblems) fmt::print("{}\n", problem);

    std::vector<Problem> problems = ContentCheck(lexicon, ranks, sets).Run();
    // These follow the content problems, which Run has already sorted, and are not sorted in among
    // them.
    for (Problem& problem : CheckDictionary()) problems.push_back(std::move(problem));
    for (const Problem& problem : problems) {
        if (problem.line > 0)
            fmt::print("{}:{}: {}\n", problem.file, problem.line, problem.reason);
        else
            fmt::print("{}: {}\n", problem.file, problem.reason);
    }
    const std::size_t count = problems.size() + setupProblems.size();
    if (count == 0) {
        fmt::print("content OK ({})\n", engine::Resources::Root().string());
        return 0;
    }
    fmt::print(stderr, "{} problem{}\n", count, count == 1 ? "" : "s");
    return 1;
}
