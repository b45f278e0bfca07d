/*
 * Checks the content tables, the word list and the board maps, and gathers what is wrong in one
 * sorted list. Run first loads the tables afresh, because the later checks read their records; the
 * pass over stages and levels then loads the maps, fills levels_ and lays and plays one board per
 * level. A check that finds something calls Add and goes on where it can, so one run reports many
 * problems. The raw table texts are read a second time only to find the line a record came from.
 */
#include "tools/ContentCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "content/CategoryWords.h"
#include "content/Challenge.h"
#include "content/ChallengeData.h"
#include "content/Configuration.h"
#include "content/Level.h"
#include "content/Stage.h"
#include "content/TableReader.h"
#include "core/board/FillGrid.h"
#include "core/board/MapLine.h"
#include "core/round/RoundRules.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Utf8.h"

namespace {
constexpr std::string_view kWordList = "category_words_all";
// Tries per category and size before a size counts as not offered; generation is random.
constexpr int kCoverageTries = 12;

// The line of the last row whose first cell is `id` (later rows replace earlier ones), or 0.
int LineOf(const Data::TableText& table, std::string_view id) {
    int line = 0;
    for (const auto& row : table.rows)
        if (!row.cells.empty() && row.cells[0] == id) line = row.line;
    return line;
}

// A missing asset is read as an empty text, so callers get a table without the rows they look for,
// and LineOf then gives 0. CheckTables reports the missing file itself.
Data::TableText ReadAsset(std::string_view asset) {
    return Data::ReadTable(engine::Resources::LoadText(asset).value_or(""), asset);
}

// These are the four sizes CheckMaps reads maps for; the two lists must change together.
bool IsMapSize(Grid grid) {
    return (grid.x == 7 && (grid.y == 6 || grid.y == 7)) || (grid.x == 8 && (grid.y == 7 || grid.y == 8));
}

// The first pair where one word holds another: on one board the player could trace the short word on the
// long word's cells and then never finish the long one.
std::optional<std::pair<std::string, std::string>> NestedWords(const std::vector<std::string>& words) {
    // Comparing addresses keeps a word from being matched with itself, and asking for a longer
    // outer word leaves plain repeats to the duplicate checks. Searching bytes is enough, because
    // in valid UTF-8 a whole character never matches in the middle of another. "ab" and "cabd"
    // give the pair "ab", "cabd", the inner word first.
    for (const auto& outer : words)
        for (const auto& inner : words)
            if (&outer != &inner && !inner.empty() && outer.size() > inner.size() &&
                outer.find(inner) != std::string::npos)
                return std::pair{inner, outer};
    return std::nullopt;
}

// The line of the word list that starts with "<category>:", or 0.
int CategoryLine(const std::string& text, const std::string& category) {
    int line = 1;
    // The colon is part of what is compared, so category "ab" does not stop at a line that starts
    // "abc:".
    const std::string head = category + ":";
    for (std::size_t start = 0; start < text.size(); ++line) {
        if (text.compare(start, head.size(), head) == 0) return line;
        const auto end = text.find('\n', start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}

// The stars a stage can give: one per threshold its number of groups reaches.
int MaxStars(const Data::Stage& stage) {
    // With 5 groups and thresholds 2, 4 and 6 the stage can give 2 stars.
    const auto groups = static_cast<int>(stage.category.size());
    return static_cast<int>(std::count_if(stage.levels_add_star.begin(), stage.levels_add_star.end(),
                                          [groups](int threshold) { return threshold <= groups; }));
}
}  // namespace

std::vector<Problem> ContentCheck::Run() {
    // Both lists are emptied so that a second Run does not repeat the findings of the first.
    problems_.clear();
    levels_.clear();
    // This must come first: it resets and reloads the tables that the other checks take their
    // records from.
    CheckTables();
    CheckConfiguration();
    CheckStagesAndLevels();
    CheckLevelWords();
    CheckGroupWords();
    CheckCurve();
    CheckBoards();
    CheckWordLists();
    CheckChallengeCoverage();
    CheckMaps();
    // Sorting makes the report independent of the order in which the checks ran.
    std::sort(problems_.begin(), problems_.end());
    return problems_;
}

void ContentCheck::Add(std::string file, int line, std::string reason) {
    problems_.push_back({std::move(file), line, std::move(reason)});
}

// The loaders log what they cannot read (malformed numbers, open quotes); each such line is a problem.
void ContentCheck::CheckTables() {
    // The tables are reset before they are loaded, so that LoadAll reads them while the capture
    // below is listening and its complaints are caught.
    Data::Configuration::ResetForTests();
    Data::Stage::ResetForTests();
    Data::Level::ResetForTests();
    Data::Challenge::ResetForTests();
    const engine::LogCapture log;
    for (std::string_view asset :
         {Data::Configuration::asset, Data::Stage::asset, Data::Level::asset, Data::Challenge::asset}) {
        // A missing table is told apart from one with too few header lines, and gets only the
        // first of the two messages.
        if (!engine::Resources::LoadText(asset))
            Add(std::string(asset), 0, "the table is missing");
        else if (ReadAsset(asset).columns.empty())
            Add(std::string(asset), 0, "fewer than three header lines");
    }
    Data::Configuration::LoadAll();
    Data::Stage::LoadAll();
    Data::Level::LoadAll();
    Data::Challenge::LoadAll();
    for (const auto& line : log.Lines())
        if (line.level >= engine::LogLevel::Warning) Add("content tables", 0, line.text);
}

void ContentCheck::CheckConfiguration() {
    const auto table = ReadAsset(Data::Configuration::asset);
    for (const char* key : {"AUTO_HINT_DELAY_TIME", "CHALLENGE_SHOW_COUNT"}) {
        // The record tells a missing key from a bad value, and its raw text goes into the message.
        const auto* record = Data::Configuration::Load(key);
        // IntValue may log about a malformed number; the capture takes that, as the problem is
        // added below with its line.
        const engine::LogCapture quiet;
        const auto value = Data::Configuration::IntValue(key);
        if (!record)
            Add(std::string(Data::Configuration::asset), 0, fmt::format("the key {} is missing", key));
        else if (!value || *value <= 0)
            Add(std::string(Data::Configuration::asset), LineOf(table, key),
                fmt::format("{} must be a whole number above 0, not \"{}\"", key, record->str));
    }
}

void ContentCheck::CheckStagesAndLevels() {
    const std::string stageFile(Data::Stage::asset), levelFile(Data::Level::asset);
    const auto stageTable = ReadAsset(Data::Stage::asset);
    const auto levelTable = ReadAsset(Data::Level::asset);
    const auto& stages = Data::Stage::items();
    if (stages.empty()) Add(stageFile, 0, "no stages");
    {
        const engine::LogCapture quiet;  // the maps' own problems are listed by CheckMaps
        // The maps must be loaded before FillBoard lays the first level, since boards of 7 and 8
        // columns need them.
        FillGrid::LoadMaps();
    }

    // Counts the stars that the stages before the current one can give. It is compared with
    // lock_star before the stage's own stars are added.
    int starsBefore = 0;
    std::set<std::string> reachedLevels;
    // Ids are tried up to the number of stages: with ids 1, 2 and 4 there are three stages, so 3
    // is tried and reported as missing.
    for (int id = 1; id <= static_cast<int>(stages.size()); ++id) {
        const Data::Stage* stage = stages.Find(id);
        if (!stage) {
            Add(stageFile, 0, fmt::format("stage ids must run 1, 2, 3 … without gaps: {} is missing", id));
            continue;
        }
        const int line = LineOf(stageTable, std::to_string(id));
        // A grid that cannot be parsed is reported, but the stage's groups, stars and words are
        // still checked without it.
        const auto grid = Grid::Parse(stage->grid);
        const auto groups = static_cast<int>(stage->category.size());
        if (!grid) {
            Add(stageFile, line, "grid needs two entries, columns and rows");
        } else if (grid->x < 2 || grid->y < 2 || grid->x > 8 || grid->y > 8 ||
                   (grid->x >= 7 && !IsMapSize(*grid))) {
            Add(stageFile, line,
                fmt::format(
                    "board {}x{} cannot be filled: 2 to 6 columns and 2 or more rows are walked, wider "
                    "boards need a map (7x6, 7x7, 8x7, 8x8)",
                    grid->x, grid->y));
        }
        if (groups == 0) Add(stageFile, line, "a stage needs at least one group in category");
        for (const auto& name : stage->category)
            if (name.empty()) Add(stageFile, line, "a group name in category is empty");
        // The test for an empty list must come first, because back() and front() need an element.
        // With 4 groups, 1, 2, 4 passes; 2, 5 fails because no stage of 4 groups reaches 5.
        if (stage->levels_add_star.empty() ||
            !std::is_sorted(stage->levels_add_star.begin(), stage->levels_add_star.end()) ||
            stage->levels_add_star.back() > groups || stage->levels_add_star.front() < 1)
            Add(stageFile, line, "levels_add_star must rise from 1 and stay within the number of groups");
        if (id == 1 && stage->lock_star != 0)
            Add(stageFile, line, "the first stage must be open: lock_star 0");
        // The comparison is strict: when the earlier stages give 6 stars in all, a lock of 5
        // passes and a lock of 6 is reported, since it would ask for every star.
        if (id > 1 && stage->lock_star >= starsBefore)
            Add(stageFile, line,
                fmt::format(
                    "lock_star {} cannot be reached by finishing part of the stages before it ({} stars "
                    "in all)",
                    stage->lock_star, starsBefore));
        starsBefore += MaxStars(*stage);

        // Its levels, group by group.
        std::vector<int> levelsInGroup(static_cast<std::size_t>(groups), 0);
        // Holds the words of a group across its levels, so a word that returns in a later level of
        // the same group is found.
        std::vector<std::set<std::string>> wordsInGroup(static_cast<std::size_t>(groups));
        for (int n = 1; n <= stage->game_num; ++n) {
            // Level ids are the stage id and a number from 1, so the second level of stage 3 is
            // "3_2".
            const std::string levelId = fmt::format("{}_{}", id, n);
            // Noted before the level is looked up; the pass at the end reports the levels whose id
            // is not in this set.
            reachedLevels.insert(levelId);
            const Data::Level* level = Data::Level::Load(levelId);
            const int levelLine = LineOf(levelTable, levelId);
            if (!level) {
                Add(levelFile, 0,
                    fmt::format("level {} is missing (stage {} has game_num {})", levelId, id,
                                stage->game_num));
                continue;
            }
            // Must come before the group index is used below, as it picks elements from three
            // lists that have one entry per group.
            if (level->catagory_index < 0 || level->catagory_index >= groups) {
                Add(levelFile, levelLine,
                    fmt::format("catagory_index {} is outside stage {}'s {} groups", level->catagory_index,
                                id, groups));
                continue;
            }
            const auto groupIndex = static_cast<std::size_t>(level->catagory_index);
            // The count so far is the level's place in its group, starting at 0, so it is raised
            // only after the level is stored.
            levels_.push_back({id, level->catagory_index, levelsInGroup[groupIndex], levelLine, levelId,
                               stage->category[groupIndex], level->words});
            ++levelsInGroup[groupIndex];
            auto& groupWords = wordsInGroup[static_cast<std::size_t>(level->catagory_index)];
            std::set<std::string> levelWords;
            std::size_t characters = 0;
            if (level->words.empty()) Add(levelFile, levelLine, "a level needs words");
            for (const auto& word : level->words) {
                // Counts characters, not bytes, because a board cell holds one character. Repeated
                // words count each time, as they fill cells each time.
                characters += engine::utf8::Length(word);
                if (word.empty()) {
                    Add(levelFile, levelLine, "an empty word");
                    continue;
                }
                // A word repeated inside the level is reported as that alone; the group's set is
                // asked only about words new to the level.
                if (!levelWords.insert(word).second)
                    Add(levelFile, levelLine, fmt::format("{} appears twice in the level", word));
                else if (!groupWords.insert(word).second)
                    Add(levelFile, levelLine,
                        fmt::format("{} is used by another level of group {} ({})", word,
                                    level->catagory_index,
                                    stage->category[static_cast<std::size_t>(level->catagory_index)]));
                CheckWord(levelFile, levelLine, word, "level " + levelId);
            }
            if (const auto nested = NestedWords(level->words))
                Add(levelFile, levelLine,
                    fmt::format("{} lies inside {}: the player could take one for the other", nested->first,
                                nested->second));
            // Without a size there is no board to fill, but the word checks above have been made
            // by now.
            if (!grid) continue;
            FillBoard(levelLine, *level, *grid);
            const auto cells = static_cast<std::size_t>(grid->x * grid->y);
            // A 4x3 board needs exactly 12 characters, while a 7x6 board takes up to 42 and may
            // leave cells empty.
            if (grid->x <= 6 && characters != cells)
                Add(levelFile, levelLine,
                    fmt::format("{} characters on a {}x{} board of {} cells: boards of up to six columns are "
                                "filled exactly",
                                characters, grid->x, grid->y, cells));
            if (grid->x > 6 && characters > cells)
                Add(levelFile, levelLine,
                    fmt::format("{} characters do not fit a {}x{} board of {} cells", characters, grid->x,
                                grid->y, cells));
        }
        // A group without a level would be shown with nothing to play, so each count that stayed
        // at 0 is reported against the stage's line.
        for (int group = 0; group < groups; ++group)
            if (levelsInGroup[static_cast<std::size_t>(group)] == 0)
                Add(stageFile, line,
                    fmt::format("group {} ({}) has no level", group,
                                stage->category[static_cast<std::size_t>(group)]));
    }
    // Runs after all stages are done, when the set of ids they reach is complete.
    for (const auto& level : Data::Level::items())
        if (!reachedLevels.contains(level.id))
            Add(levelFile, LineOf(levelTable, level.id),
                fmt::format("level {} belongs to no stage (outside every stage's game_num)", level.id));
}

// The game fills a new board each time a level opens; one fill here shows that it can, and playing it
// through with the game's own rules shows that the judge takes every word on its hidden cells.
void ContentCheck::FillBoard(int line, const Data::Level& level, Grid grid) {
    std::string characters;
    std::string answer;
    for (const auto& word : level.words) {
        // The words are joined twice in the same order: without spaces as the characters to lay,
        // and with spaces as the answer. The path that Shuffle fills follows the characters, so
        // the order must agree for the round to match each word with its cells.
        characters += word;
        answer += (answer.empty() ? "" : " ") + word;
    }
    std::vector<std::string> path;
    const engine::LogCapture log;
    const std::optional<std::string> board = FillGrid::Shuffle(characters, grid, path);
    if (!board) {
        // The last captured line serves as the reason why the board could not be laid.
        const auto& lines = log.Lines();
        Add(std::string(Data::Level::asset), line,
            fmt::format("level {} cannot be laid on its board: {}", level.id,
                        lines.empty() ? "" : lines.back().text));
        return;
    }
    std::string problem;
    // Start puts its reason in problem when it refuses the round; otherwise SolutionProblem
    // replaces it with the outcome of playing the words, empty when all is well.
    if (const std::optional<RoundRules> round = RoundRules::Start(*board, answer, path, grid, problem))
        problem = round->SolutionProblem();
    if (!problem.empty())
        Add(std::string(Data::Level::asset), line,
            fmt::format("level {} cannot be played: {}", level.id, problem));
}

void ContentCheck::CheckWord(const std::string& file, int line, const std::string& word,
                             const std::string& where) {
    // The first bad character ends the check, so the word gets one message and is not looked up in
    // the lexicon as well.
    for (char c : word)
        if (FillGrid::map_chars.find(c) != std::string_view::npos || c == ' ') {
            Add(file, line, fmt::format("{} ({}) holds a space or a map placeholder character", word, where));
            return;
        }
    if (!lexicon_.Contains(word))
        Add(file, line, fmt::format("{} ({}) is in no lexicon and no allow-list", word, where));
}

void ContentCheck::CheckWordLists() {
    const std::string file(kWordList);
    const auto text = engine::Resources::LoadText(kWordList);
    if (!text) {
        Add(file, 0, "the word list is missing");
        return;
    }
    std::set<std::string> names;
    int lineNumber = 0;
    std::size_t start = 0;
    // The text is split by hand to keep count of the lines. A text that ends in a line end gives
    // one more, empty line, which is skipped, and start then lies past the size and ends the loop.
    while (start <= text->size()) {
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) end = text->size();
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        ++lineNumber;
        // CR LF is one line end. Stepping over the LF keeps it from counting as an extra empty
        // line, which would push every later line number up.
        if (end < text->size() && (*text)[end] == '\r' && end + 1 < text->size() && (*text)[end + 1] == '\n')
            ++end;
        start = end + 1;
        if (line.empty()) continue;

        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            Add(file, lineNumber, "a line without \":\" is skipped by the game");
            continue;
        }
        // Only the part between the first and a second colon is the game's word list, but the
        // words here run to the end of the line.
        const std::string name(line.substr(0, colon));
        const std::string_view words = line.substr(colon + 1);
        if (words.find(':') != std::string_view::npos)
            Add(file, lineNumber, "text after a second \":\" is ignored by the game");
        // The names are kept until the end, where each challenge tag is looked up among them.
        if (!names.insert(name).second) Add(file, lineNumber, fmt::format("category {} appears twice", name));
        std::set<std::string> seen;
        std::vector<std::string> categoryWords;
        std::size_t from = 0;
        // The bound includes the size so that a comma at the end is seen: "a,b," gives "a", "b"
        // and an empty word. A category with nothing after its colon gives one empty word in the
        // same way.
        while (from <= words.size()) {
            std::size_t comma = words.find(',', from);
            if (comma == std::string_view::npos) comma = words.size();
            const std::string word(words.substr(from, comma - from));
            // Moved on before the test for an empty word, whose continue would otherwise repeat
            // the same place for ever.
            from = comma + 1;
            if (word.empty()) {
                Add(file, lineNumber,
                    fmt::format("an empty word in {} (two commas in a row, or one at an end)", name));
                continue;
            }
            if (!seen.insert(word).second)
                Add(file, lineNumber, fmt::format("{} appears twice in {}", word, name));
            categoryWords.push_back(word);
            CheckWord(file, lineNumber, word, name);
        }
        // Words of one category can meet on one board, so the whole category is compared, not just
        // neighbours in the list.
        if (const auto nested = NestedWords(categoryWords))
            Add(file, lineNumber,
                fmt::format("{} lies inside {} in {}: on one board the player could take one "
                            "for the other",
                            nested->first, nested->second, name));
        CheckListWords(lineNumber, name, categoryWords);
    }

    const auto challengeTable = ReadAsset(Data::Challenge::asset);
    // Done after the whole list is read, because a tag may name a category on any line.
    for (const auto& challenge : Data::Challenge::items())
        if (!names.contains(challenge.tag))
            Add(std::string(Data::Challenge::asset), LineOf(challengeTable, std::to_string(challenge.id)),
                fmt::format("tag {} is no category of {}", challenge.tag, kWordList));
}

// A size counts as offered when one of a few generations gives a board, and an offered size must give a
// few different boards every time, or the player meets one board again and again. The seed keeps the
// check repeatable.
void ContentCheck::CheckChallengeCoverage() {
    auto& challenge = ChallengeData::Instance();
    {
        // The capture ends with this block, so it covers the loading alone.
        const engine::LogCapture quiet;
        challenge.LoadData();
    }
    const auto text = engine::Resources::LoadText(kWordList).value_or("");
    // Set here, after the level boards have drawn their random numbers, so adding a level does not
    // change what this check draws.
    engine::Random::Seed(20261223);
    int covering = 0;
    std::vector<std::string> gaps;
    for (const auto& entry : Data::Challenge::items()) {
        std::vector<std::string> missing;
        for (CHALLENGE_LEVEL level : kChallengeLevels) {
            // The smallest number of different boards among the tries that gave any. It means
            // something only once offered is true, which is why the first such try sets it
            // outright.
            std::size_t fewest = 0;
            bool offered = false;
            for (int attempt = 0; attempt < kCoverageTries; ++attempt) {
                const auto boards = challenge.GeneWordMazes(entry.tag, level);
                // A try without boards does not lower the minimum: tries that give 0, 3 and 2
                // different boards leave the size offered with a minimum of 2.
                if (boards.empty()) continue;
                // The set drops boards that came out the same, so only different ones count.
                const std::size_t different = std::set<std::string>(boards.begin(), boards.end()).size();
                fewest = offered ? std::min(fewest, different) : different;
                offered = true;
            }
            if (!offered)
                missing.emplace_back(ChallengeData::level_desc(level));
            else if (fewest < static_cast<std::size_t>(kBoardsPerGeneration))
                Add(std::string(kWordList), CategoryLine(text, entry.tag),
                    fmt::format(
                        "{}: offers {} with as few as {} different board{} per generation ({} needed)",
                        entry.tag, ChallengeData::level_desc(level), fewest, fewest == 1 ? "" : "s",
                        kBoardsPerGeneration));
        }
        // A category counts as covering only when no size is missing; otherwise it is kept with
        // its missing sizes for the message below.
        if (missing.empty())
            ++covering;
        else
            gaps.push_back(fmt::format("{} ({})", entry.tag, fmt::join(missing, " ")));
    }
    // Gaps are no problem by themselves. They are listed only when too few categories offer every
    // size, to show which ones come short.
    if (covering < kCategoriesCoveringEverySize)
        Add(std::string(kWordList), 0,
            fmt::format("only {} challenge categories offer a board of every size, {} are needed; short: {}",
                        covering, kCategoriesCoveringEverySize, fmt::join(gaps, ", ")));
}

void ContentCheck::CheckMaps() {
    for (Grid grid : {Grid{7, 6}, Grid{7, 7}, Grid{8, 7}, Grid{8, 8}}) {
        // The name is columns, then rows: the 7x6 map is "Map/7_6".
        const std::string asset = fmt::format("Map/{}_{}", grid.x, grid.y);
        const auto text = engine::Resources::LoadText(asset);
        if (!text) {
            Add(asset, 0, "the map is missing: boards of this size cannot be made");
            continue;
        }
        std::set<std::string> seen;
        int lineNumber = 0, usable = 0;
        std::size_t start = 0;
        // The bound leaves out the size, so the line end after the last map line does not start
        // another line.
        while (start < text->size()) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            const std::string line = text->substr(start, end - start);
            start = end + 1;
            ++lineNumber;
            if (line.empty()) continue;
            // Tested before the path itself, so the message names the line end as the cause and
            // not whatever the extra cell would upset.
            if (line.back() == '\r') {
                Add(asset, lineNumber, "CR LF line end: the CR would become a board cell; maps use LF alone");
                continue;
            }
            if (const auto problem = CheckMapLine(line, grid)) {
                Add(asset, lineNumber, *problem);
                continue;
            }
            // A repeated path is reported but still counts as usable, since a board can be laid
            // along it.
            if (!seen.insert(line).second) Add(asset, lineNumber, "the same path as an earlier line");
            ++usable;
        }
        // Reached by an empty file as well as by one whose lines were all blank or refused above.
        if (usable == 0) Add(asset, 0, "no usable line");
    }
}
