/*
 * Makes one board, either from a level of a stage or from a challenge category, and prints it as
 * JSON once the game's own rules accept it. The asset root and the seed are set first, then the
 * maps are loaded, and only then is a board asked for. Both ways end in PrintPlayable, which tests
 * the board before anything reaches stdout. Messages go to stderr; the exit code is 0 for a
 * printed board, 1 when there is none to give and 2 for a bad command line.
 */
#include "tools/BoardCommand.h"

#include <charconv>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/ChallengeData.h"
#include "content/GameData.h"
#include "core/board/FillGrid.h"
#include "core/round/RoundRules.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Utf8.h"
#include "tools/Arguments.h"

namespace {
// The whole text must be a number that fits an int: "12" gives 12, while "12a", "+12", " 12" and
// an empty text give nothing. An absent option gives nothing too, so callers that must tell the
// two apart look at the option first.
std::optional<int> ParseInt(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// The text must match a size's description exactly, so "4x3" is found and "4X3" or "4 x 3" is not.
std::optional<CHALLENGE_LEVEL> ParseSize(const std::string& text) {
    for (CHALLENGE_LEVEL level : kChallengeLevels)
        if (ChallengeData::level_desc(level) == text) return level;
    return std::nullopt;
}

void Print(Grid grid, const std::string& question, const std::string& answer,
           const std::vector<std::string>& path, bool pretty) {
    // The ordered form keeps the keys in the order written here, so the output reads the same each
    // time.
    const nlohmann::ordered_json board = {
        {"grid", {grid.x, grid.y}}, {"question", question}, {"answer", answer}, {"path", path}};
    fmt::print("{}\n", board.dump());
    if (!pretty) return;
    const std::u32string cells = engine::utf8::Decode(question);
    for (int row = 0; row < grid.y; ++row) {
        std::string line;
        for (int column = 0; column < grid.x; ++column) {
            // Cells run row by row: on a 4x3 board, column 2 of row 1 is cell 1 * 4 + 2 = 6. The
            // question must hold at least grid.x * grid.y characters, as the index is not checked.
            const char32_t cell = cells[static_cast<std::size_t>(row * grid.x + column)];
            // An empty cell is drawn as a full-width dot, so the columns stay in line with
            // full-width characters.
            line += cell == U' ' ? std::string("・") : engine::utf8::Encode(cell);
        }
        fmt::print("{}\n", line);
    }
}

int Fail(const std::string& message) {
    fmt::print(stderr, "board: {}\n", message);
    return 2;
}

// Prints the board when the game would play it: its own round check, then every word taken on its hidden
// cells. Otherwise prints nothing on stdout and the game's reason on stderr.
int PrintPlayable(Grid grid, const std::string& question, const std::string& answer,
                  const std::vector<std::string>& path, bool pretty) {
    // Start fills this when it refuses the round, and SolutionProblem when a word fails, so an
    // empty text means both steps passed.
    std::string problem;
    if (const std::optional<RoundRules> round = RoundRules::Start(question, answer, path, grid, problem))
        problem = round->SolutionProblem();
    if (!problem.empty()) {
        fmt::print(stderr, "board: the game refuses this board: {}\n", problem);
        return 1;
    }
    Print(grid, question, answer, path, pretty);
    return 0;
}

// The last error the game logged, for a board it could not make.
std::string LastError(const engine::LogCapture& log, const std::string& otherwise) {
    // The lines are walked from the newest back, and anything that is not an error is passed over.
    const std::vector<engine::LogLine> lines = log.Lines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->level == engine::LogLevel::Error) return line->text;
    return otherwise;
}
}  // namespace

int RunBoardCommand(const std::vector<std::string>& args) {
    const Arguments arguments(
        args, {"--stage", "--group", "--level", "--challenge", "--size", "--seed", "--assets"}, {"--pretty"});
    if (!arguments.Error().empty()) return Fail(arguments.Error());
    // The root must be set before LoadMaps and the tables below read their assets.
    engine::Resources::SetRoot(arguments.Value("--assets").value_or(TALLYFERN_SOURCE_DIR "/assets"));
    if (const auto seed = arguments.Value("--seed")) {
        const auto value = ParseInt(seed);
        if (!value || *value < 0) return Fail("--seed wants a whole number, not \"" + *seed + "\"");
        // Seeding comes before any board is made, so the same seed and options lead to the same
        // draws.
        engine::Random::Seed(static_cast<std::uint64_t>(*value));
    }
    FillGrid::LoadMaps();
    const bool pretty = arguments.Has("--pretty");

    if (const auto category = arguments.Value("--challenge")) {
        const auto sizeText = arguments.Value("--size");
        // A missing size and an unknown one both end as no value and share the message below.
        const auto size = sizeText ? ParseSize(*sizeText) : std::nullopt;
        if (!size)
            return Fail("--challenge needs --size, one of 2x2 3x3 4x3 4x4 5x4 5x5 6x5 6x6 7x6 7x7 8x7 8x8");
        auto& challenge = ChallengeData::Instance();
        challenge.LoadData();
        challenge.SetGameCategory(*category);
        // The sizes on offer belong to the category, so they are looked up after it is set and
        // before a level is chosen.
        if (!challenge.game_data().contains(*size)) {
            fmt::print(stderr, "board: {} offers no {} board\n", *category, *sizeText);
            return 1;
        }
        challenge.SetGameLevel(*size);
        // The capture must be in place while the board is made, or LastError would have no reason
        // to report.
        const engine::LogCapture log;
        const auto board = challenge.GetGameData();
        if (!board) {
            fmt::print(stderr, "board: {}\n", LastError(log, "no board could be made"));
            return 1;
        }
        return PrintPlayable(board->grid, board->question, board->answer, board->path, pretty);
    }

    const auto stage = ParseInt(arguments.Value("--stage"));
    const auto group = ParseInt(arguments.Value("--group"));
    const auto level = ParseInt(arguments.Value("--level"));
    // These test whether a value is present, not whether it is zero, so group 0 and level 0 are
    // accepted.
    if (!stage || !group || !level)
        return Fail(
            "give --stage S --group G --level L (stage id; group and level indices from 0), or --challenge");
    const engine::LogCapture log;
    const LevelData* data = GameData::Instance().GetLevelData(*stage, *group, *level);
    if (!data) {
        const std::string missing =
            fmt::format("no level {} of group {} of stage {}", *level, *group, *stage);
        fmt::print(stderr, "board: {}\n", LastError(log, missing));
        return 1;
    }
    return PrintPlayable(data->grid, data->question, data->answer, data->path, pretty);
}
