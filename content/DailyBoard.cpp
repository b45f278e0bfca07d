/*
 * Builds a day's board so that the same day and the same categories give the same result: what
 * varies comes from the day number, either by a modulo turn (size, first category) or through the
 * engine's generator seeded from the day. Make walks the categories from the day's turn until one
 * yields a maze, shuffles that maze's words into the answer and has FillGrid lay them. The order
 * of random draws is part of the result, so adding, dropping or reordering a draw changes the
 * boards.
 */
#include "content/DailyBoard.h"

#include <utility>

#include "content/ChallengeData.h"
#include "content/WordMazes.h"
#include "content/Words.h"
#include "core/board/FillGrid.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"

namespace {

// Puts the game's random sequence back as it was when the day's board is made.
class SavedRandom {
public:
    // Both parts are kept because seeding again would restart the sequence, not resume it where it
    // stood.
    SavedRandom() : seed_(engine::Random::CurrentSeed()), generator_(engine::Random::Generator()) {}
    ~SavedRandom() {
        // The generator is assigned last, so whatever seeding does to it is overwritten.
        engine::Random::Seed(seed_);
        engine::Random::Generator() = generator_;
    }
    SavedRandom(const SavedRandom&) = delete;
    SavedRandom& operator=(const SavedRandom&) = delete;

private:
    std::uint64_t seed_;
    std::mt19937_64 generator_;
};

// Days apart give seeds far apart; the constant is only a spreader.
std::uint64_t SeedOf(CalendarDay day) {
    // Unsigned arithmetic wraps, so large and negative day numbers are well defined here.
    return static_cast<std::uint64_t>(day.number) * 0x9E3779B97F4A7C15ull + 20240101ull;
}

std::vector<std::string> Shuffled(std::vector<std::string> words) {
    std::vector<std::string> order;
    while (!words.empty()) {
        // Draws among the words still left; the erase shrinks the range, so each word is moved out
        // once.
        const auto at = words.begin() + engine::Random::Range(0, static_cast<int>(words.size()));
        order.push_back(std::move(*at));
        words.erase(at);
    }
    return order;
}

std::size_t Turn(CalendarDay day, std::size_t count) {
    const auto days = static_cast<std::int64_t>(day.number);
    const auto n = static_cast<std::int64_t>(count);
    // The added n keeps days before day 0 in range: for day -1 and n = 7, -1 % 7 is -1, plus 7 is
    // 6. The count must not be 0.
    return static_cast<std::size_t>(((days % n) + n) % n);
}

}  // namespace

const std::vector<CHALLENGE_LEVEL>& DailyBoard::Sizes() {
    // Middle sizes, small and large by turns, so no two days in a row feel the same.
    static const std::vector<CHALLENGE_LEVEL> sizes = {
        CHALLENGE_LEVEL::FIVE_FIVE, CHALLENGE_LEVEL::SEVEN_SIX, CHALLENGE_LEVEL::FOUR_FOUR,
        CHALLENGE_LEVEL::SIX_SIX,   CHALLENGE_LEVEL::FIVE_FOUR, CHALLENGE_LEVEL::EIGHT_SEVEN,
        CHALLENGE_LEVEL::SIX_FIVE,
    };
    return sizes;
}

CHALLENGE_LEVEL DailyBoard::SizeOn(CalendarDay day) {
    return Sizes()[Turn(day, Sizes().size())];
}

std::optional<DailyBoard> DailyBoard::Make(
    CalendarDay day, const std::map<std::string, std::vector<std::string>>& categories) {
    if (categories.empty()) {
        engine::Log::Error("DailyBoard: no categories to make the board of {} from", day.Iso());
        return std::nullopt;
    }
    // Has to stand before the seeding; its destructor then restores the sequence on each return
    // below.
    const SavedRandom saved;
    engine::Random::Seed(SeedOf(day));
    DailyBoard board;
    board.day = day;
    board.level = SizeOn(day);
    board.game.grid = ChallengeData::level_size(board.level);

    std::vector<const std::pair<const std::string, std::vector<std::string>>*> order;
    for (const auto& entry : categories) order.push_back(&entry);
    // With 3 categories and day number 10, first is 1 and the order tried is 1, 2, 0.
    const std::size_t first = Turn(day, order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto& [name, words] = *order[(first + k) % order.size()];
        const std::vector<std::string> mazes = MakeWordMazes(words, board.game.grid);
        if (mazes.empty()) continue;
        board.category = name;
        board.game.answer = JoinWords(Shuffled(SplitWords(mazes.front())));
        // The filler lays the letters without the spaces, while the answer keeps them. A refusal
        // ends the attempt; the next category is not tried.
        std::optional<std::string> question =
            FillGrid::Shuffle(WithoutSpaces(board.game.answer), board.game.grid, board.game.path);
        if (!question) {
            engine::Log::Error("DailyBoard: the board filler could not lay '{}' on {} for {}",
                               board.game.answer, ChallengeData::level_desc(board.level), day.Iso());
            return std::nullopt;
        }
        board.game.question = std::move(*question);
        return board;
    }
    engine::Log::Error("DailyBoard: no category fills a {} board for {}",
                       ChallengeData::level_desc(board.level), day.Iso());
    return std::nullopt;
}
