/*
 * Holds the state of the challenge mode, from the word list to the board being played.
 * PlayCateGorys draws the offered categories from the challenge table and the favourites, and
 * keeps that draw until a change of favourites discards it. For play, SetGameCategory makes the
 * boards of every size, SetGameLevel picks one size, GetGameData lays out the current board and
 * NextGame moves on, in that order. Favourites load the word list on first use, but
 * SetGameCategory does not, so the list must be loaded before it.
 */
#include "content/ChallengeData.h"

#include <array>
#include <cstddef>
#include <utility>

#include "content/CategoryDraw.h"
#include "content/CategoryWords.h"
#include "content/Challenge.h"
#include "content/Configuration.h"
#include "content/WordMazes.h"
#include "content/Words.h"
#include "core/board/FillGrid.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"

namespace {

constexpr std::string_view kWordListAsset = "category_words_all";

// Indexed by level, like kSizes below: entry n of both must describe the same board, as "4x3" and
// {4, 3} do at index 2.
constexpr std::array<std::string_view, 12> kLabels = {"2x2", "3x3", "4x3", "4x4", "5x4", "5x5",
                                                      "6x5", "6x6", "7x6", "7x7", "8x7", "8x8"};

const std::array<Grid, 12> kSizes = {{
    {2, 2},
    {3, 3},
    {4, 3},
    {4, 4},
    {5, 4},
    {5, 5},
    {6, 5},
    {6, 6},
    {7, 6},
    {7, 7},
    {8, 7},
    {8, 8},
}};

// Nothing checks the range, so a level's value must lie between 0 and 11, the bounds of both
// tables.
std::size_t IndexOf(CHALLENGE_LEVEL level) {
    return static_cast<std::size_t>(level);
}

// The words in a new order, each drawn at random from those left.
std::vector<std::string> Shuffled(std::vector<std::string> words) {
    std::vector<std::string> order;
    order.reserve(words.size());
    while (!words.empty()) {
        const auto at = words.begin() + engine::Random::Range(0, static_cast<int>(words.size()));
        order.push_back(std::move(*at));
        words.erase(at);
    }
    return order;
}

}  // namespace

std::string_view ChallengeData::level_desc(CHALLENGE_LEVEL level) {
    return kLabels[IndexOf(level)];
}

const Grid& ChallengeData::level_size(CHALLENGE_LEVEL level) {
    return kSizes[IndexOf(level)];
}

void ChallengeData::LoadData() {
    // Set even when the asset turns out to be missing, so Favorites() does not try the load again
    // each time.
    wordsLoaded_ = true;
    const std::optional<std::string> text = engine::Resources::LoadText(kWordListAsset);
    if (!text)
        engine::Log::Error("ChallengeData :: the word list '{}' is missing; no category can be played",
                           kWordListAsset);
    // A missing list becomes an empty map, which leaves every category without boards.
    categorys_words_ = ReadCategoryWords(text.value_or(""), kWordListAsset);
}

const std::vector<std::string>& ChallengeData::PlayCateGorys() {
    if (!play_categorys_) {
        Data::Challenge::LoadAll();
        std::vector<std::string> candidates;
        for (const Data::Challenge& challenge : Data::Challenge::items()) candidates.push_back(challenge.tag);
        // Without the setting the count is 0, so nothing is forced or drawn and the offer is
        // empty.
        const int show_count = Data::Configuration::IntValue("CHALLENGE_SHOW_COUNT").value_or(0);
        play_categorys_ = DrawOfferedCategories(std::move(candidates),
                                                DrawForcedCategories(Favorites(), show_count), show_count);
    }
    return *play_categorys_;
}

void ChallengeData::RefreshPlayCategorys() {
    // Ends the life of the vector PlayCateGorys returned by reference; the next call there draws a
    // new offer.
    play_categorys_.reset();
}

void ChallengeData::AddFavorite(const std::string& tag) {
    FavoriteCounts& counts = Favorites();
    // A favourite gains at the expense of the others: with A 2 and B 1, adding B leaves A 1 and B
    // 2, if the cap allows. Counts stop at 0, and a name that reaches it stays in the map.
    for (auto& [name, count] : counts) {
        if (name != tag && count > 0) --count;
    }
    // A new tag is inserted here with count 0, so its first addition makes it 1.
    int& count = counts[tag];
    if (count < kMaxFavoriteCount) ++count;
    SaveFavorites(counts);
    RefreshPlayCategorys();
}

void ChallengeData::AllNotFavorite() {
    // If no offer has been drawn yet, this draws one, and its names are the ones lowered.
    const std::vector<std::string> offered = PlayCateGorys();
    FavoriteCounts& counts = Favorites();
    for (const std::string& name : offered) {
        // Uses find rather than [], which would add every offered name that is not yet a
        // favourite.
        if (const auto favorite = counts.find(name); favorite != counts.end() && favorite->second > 0)
            --favorite->second;
    }
    SaveFavorites(counts);
    RefreshPlayCategorys();
}

void ChallengeData::RemoveFavoriteNotExist() {
    // Calls Favorites() from within its first load; that works because favorites_ is already
    // filled by then, so the inner call returns at once.
    std::erase_if(Favorites(),
                  [this](const auto& favorite) { return !categorys_words_.contains(favorite.first); });
}

const FavoriteCounts& ChallengeData::favorites() {
    return Favorites();
}

FavoriteCounts& ChallengeData::Favorites() {
    if (!favorites_) {
        // Reading favourites before the word list would drop every one of them.
        if (!wordsLoaded_) LoadData();
        // Must be assigned before the clean-up below, which calls back into this method and would
        // otherwise load again without end.
        favorites_ = LoadFavorites();
        RemoveFavoriteNotExist();
    }
    return *favorites_;
}

void ChallengeData::SetGameCategory(const std::string& category) {
    game_category_ = category;
    // Boards of the previous category go, but game_words_ and the level stay as they were until
    // SetGameLevel succeeds.
    game_data_.clear();
    if (!categorys_words_.contains(category))
        engine::Log::Error("ChallengeData :: category '{}' is not in the word list '{}'", category,
                           kWordListAsset);
    for (const CHALLENGE_LEVEL level : kChallengeLevels) {
        std::vector<std::string> boards = GeneWordMazes(category, level);
        // Sizes that yield no board get no entry, which is how SetGameLevel recognises them.
        if (!boards.empty()) game_data_[level] = std::move(boards);
    }
}

void ChallengeData::SetGameLevel(CHALLENGE_LEVEL level) {
    const auto boards = game_data_.find(level);
    // On failure the level, boards and index chosen earlier remain in place.
    if (boards == game_data_.end()) {
        engine::Log::Error("ChallengeData :: category '{}' has no board of size {}", game_category_,
                           level_desc(level));
        return;
    }
    game_level_ = level;
    game_words_ = boards->second;
    game_words_index_ = 0;
}

std::optional<ChallengeGameData> ChallengeData::GetGameData() const {
    // Also catches the case where no level has been set and the board list is empty.
    if (game_words_index_ < 0 || static_cast<std::size_t>(game_words_index_) >= game_words_.size()) {
        engine::Log::Error("ChallengeData :: no board to play (category '{}', size {}, board {} of {})",
                           game_category_, level_desc(game_level_), game_words_index_, game_words_.size());
        return std::nullopt;
    }
    ChallengeGameData game;
    game.grid = level_size(game_level_);
    // The word order is drawn anew on each call, so asking twice for the same board can give
    // different answers and layouts.
    game.answer = JoinWords(Shuffled(SplitWords(game_words_[static_cast<std::size_t>(game_words_index_)])));
    // The filler gets the answer without spaces, while game.answer keeps the words as joined.
    std::optional<std::string> question = FillGrid::Shuffle(WithoutSpaces(game.answer), game.grid, game.path);
    if (!question) {
        engine::Log::Error("ChallengeData :: the board filler could not lay '{}' on {}", game.answer,
                           level_desc(game_level_));
        return std::nullopt;
    }
    game.question = std::move(*question);
    return game;
}

void ChallengeData::NextGame() {
    // With 3 boards the index goes 0, 1, 2, and the next call makes new ones. The cast to int
    // matters for an empty list: 0 - 1 is then -1 instead of a huge unsigned number.
    if (game_words_index_ < static_cast<int>(game_words_.size()) - 1) {
        ++game_words_index_;
        return;
    }
    std::vector<std::string> fresh = GeneWordMazes(game_category_, game_level_);
    // Reset before the check, so play restarts at the first board whether new boards were made or
    // the old ones are repeated.
    game_words_index_ = 0;
    if (fresh.empty()) {
        engine::Log::Warning(
            "ChallengeData :: no new boards of '{}' on {}; its last {} boards are played again",
            game_category_, level_desc(game_level_), game_words_.size());
        return;
    }
    // Stored under the level too, so choosing this size again starts from the new boards and not
    // from those already played.
    game_data_[game_level_] = fresh;
    game_words_ = std::move(fresh);
}

// Changes no state; the callers store the result. An unknown category gives an empty list, which
// they handle just like a size that has no boards.
std::vector<std::string> ChallengeData::GeneWordMazes(const std::string& category,
                                                      CHALLENGE_LEVEL level) const {
    const auto words = categorys_words_.find(category);
    if (words == categorys_words_.end()) return {};
    return MakeWordMazes(words->second, level_size(level));
}
