#pragma once
// ChallengeData: the challenge mode's categories, favourites and generated boards, and the board in play.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Singleton.h"
#include "content/ChallengeGameData.h"
#include "content/ChallengeLevel.h"
#include "content/FavoriteStore.h"
#include "core/board/Grid.h"

// Main thread only. A challenge runs LoadData (once), PlayCateGorys, SetGameCategory, SetGameLevel and
// GetGameData, then NextGame and GetGameData for every further board.
class ChallengeData : public Singleton<ChallengeData> {
public:
    static std::string_view level_desc(CHALLENGE_LEVEL level);  // "2x2" .. "8x8"
    static const Grid& level_size(CHALLENGE_LEVEL level);       // columns x, rows y

    // --- Categories
    // Reads the word list "category_words_all" (a missing one is logged and leaves no category).
    void LoadData();
    // The categories offered on the challenge page: every favourite first (none when the integer part of
    // "CHALLENGE_SHOW_COUNT" x 0.7 is 0), then random tags of the challenge table up to that count. Drawn on
    // first read and after it was forgotten; the reference is valid until then.
    const std::vector<std::string>& PlayCateGorys();
    void RefreshPlayCategorys();

    // --- Favourites (read from "favorite_categorys" on first use; the word list is read first if needed)
    // One more for `tag` (6 at most), one less for every other favourite; saves and forgets the offered list.
    void AddFavorite(const std::string& tag);
    // One less for every offered favourite; saves and forgets the offered list.
    void AllNotFavorite();
    void RemoveFavoriteNotExist();
    const FavoriteCounts& favorites();

    // --- The challenge in play
    // Chooses the category and generates its boards of every size; sizes without a board are left out.
    void SetGameCategory(const std::string& category);
    // Chooses a size of game_data() and starts at its first board; a size without boards is logged and
    // changes nothing.
    void SetGameLevel(CHALLENGE_LEVEL level);
    // The current board with its words in a new random order and a newly filled board; nullopt, logged,
    // when there is no current board or it cannot be filled.
    std::optional<ChallengeGameData> GetGameData() const;
    // The next board; after the last one a newly generated list for the same category and size. When
    // that comes out empty, the last list is played again from its first board (logged).
    void NextGame();
    // The boards for one category and size, each its words joined by single spaces; empty for a category
    // that is not in the word list or too short for the size.
    std::vector<std::string> GeneWordMazes(const std::string& category, CHALLENGE_LEVEL level) const;

    const std::map<std::string, std::vector<std::string>>& categorys_words() const {
        return categorys_words_;
    }
    const std::map<CHALLENGE_LEVEL, std::vector<std::string>>& game_data() const { return game_data_; }
    const std::string& game_category() const { return game_category_; }
    CHALLENGE_LEVEL game_level() const { return game_level_; }
    const std::vector<std::string>& game_words() const { return game_words_; }
    int game_words_index() const { return game_words_index_; }

private:
    friend class Singleton<ChallengeData>;
    ChallengeData() = default;

    FavoriteCounts& Favorites();

    bool wordsLoaded_ = false;
    std::map<std::string, std::vector<std::string>> categorys_words_;
    std::optional<FavoriteCounts> favorites_;                 // none until first use
    std::optional<std::vector<std::string>> play_categorys_;  // none: draw again

    std::map<CHALLENGE_LEVEL, std::vector<std::string>> game_data_;  // only sizes with boards, ascending
    std::string game_category_;
    CHALLENGE_LEVEL game_level_ = CHALLENGE_LEVEL::TWO_TWO;
    std::vector<std::string> game_words_;
    int game_words_index_ = 0;
};
