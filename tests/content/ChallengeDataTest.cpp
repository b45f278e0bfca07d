/*
 * Tests how categories of words are turned into challenge boards, and how favourite categories are
 * counted, stored and offered. The fixture writes a small word list, a challenge table and a show
 * count as assets, so the expected boards can be worked out from known words. Board tests load the
 * list, choose a category and then a size, and check the boards or the game made from them.
 * Favourite tests put JSON into the preferences and compare the counts, the stored text or the
 * categories offered.
 */
#include "content/ChallengeData.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "content/Configuration.h"
#include "content/PrefsKey.h"
#include "content/Words.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Prefs.h"
#include "engine/io/Utf8.h"

namespace {

using Strings = std::vector<std::string>;

// Eight words make 32 characters. That gives two 4x4 boards of four words, but just one 5x4 board
// of five words, because the other three hold 12 of the 20 characters needed.
const Strings kFourCharacterWords = {"一心一意", "三心二意", "四面八方", "五湖四海",
                                     "六神无主", "七上八下", "八面玲珑", "九牛一毛"};
// Twelve words make 60 characters: enough for one board of 7x6 or 7x7, but short of the 64 cells
// of 8x8.
const Strings kFiveCharacterWords = {"春眠不觉晓", "处处闻啼鸟", "夜来风雨声", "花落知多少",
                                     "床前明月光", "疑是地上霜", "举头望明月", "低头思故乡",
                                     "白日依山尽", "黄河入海流", "欲穷千里目", "更上一层楼"};

// 36 words of 2, 3 and 4 characters in turn, no character used twice.
Strings MixedWords() {
    Strings words;
    char32_t next = U'\u4E00';
    for (int i = 0; i < 36; ++i) {
        std::u32string word;
        // i % 3 runs 0, 1, 2, so the lengths run 2, 3, 4. Twelve such rounds of 9 use up 108 code
        // points in a row, and next never steps back, which keeps the characters distinct.
        for (int length = 2 + i % 3; length > 0; --length) word += next++;
        words.push_back(engine::utf8::Encode(word));
    }
    return words;
}

// Builds one line in the form the word list uses: the name, a colon, and the words with commas
// between them but none after the last.
std::string WordLine(const std::string& name, const Strings& words) {
    std::string line = name + ":";
    for (std::size_t i = 0; i < words.size(); ++i) line += (i > 0 ? "," : "") + words[i];
    return line + "\n";
}

// A board count that stands for "one or more" where the fill is random.
constexpr std::size_t kSome = std::numeric_limits<std::size_t>::max();

// Counts characters and not bytes, as a Chinese character here takes three bytes in UTF-8. Spaces
// only separate words and fill no cell.
std::size_t CharactersOf(const std::string& board) {
    return engine::utf8::Length(WithoutSpaces(board));
}

std::size_t CellsOf(CHALLENGE_LEVEL level) {
    const Grid& size = ChallengeData::level_size(level);
    return static_cast<std::size_t>(size.x * size.y);
}

// Categories "四字" (4-character words), "五字" (5), "混合" (2 to 4) and "收藏", which the challenge
// table does not list; the table offers 四字, 五字, 混合, 动物 and 水果.
class ChallengeDataTest : public ContentTest {
protected:
    // The challenge member is bound before this body runs, so the instance exists before its files
    // do. The word list is read later, by LoadData or when the favourites first need it.
    ChallengeDataTest() {
        WordList(WordLine("四字", kFourCharacterWords) + WordLine("五字", kFiveCharacterWords) +
                 WordLine("混合", MixedWords()) + "动物:老虎,狮子,大熊猫\n水果:苹果,香蕉\n收藏:一二,三四\n");
        Asset("Config/challenge.csv", "id,tag\n,\nint,string\n1,四字\n2,五字\n3,混合\n4,动物\n5,水果\n");
        ShowCount(3);
    }

    void WordList(std::string_view text) const { Asset("category_words_all.txt", text); }
    void ShowCount(int count) const {
        Asset("Config/configuration.csv",
              "id,str,desc\n,,\nstring,string,string\nCHALLENGE_SHOW_COUNT," + std::to_string(count) + ",\n");
        // Makes the new count take effect even if the configuration was read before.
        Data::Configuration::Reload();
    }
    // Writes past ChallengeData, which keeps the counts it has read. It must therefore run before
    // the first read or be paired with a reset of the singleton.
    static void StoreFavorites(std::string_view json) {
        engine::Prefs().SetString(PrefsKey::FAVORITE_CATEGORYS, json);
    }
    static std::string StoredFavorites() { return engine::Prefs().GetString(PrefsKey::FAVORITE_CATEGORYS); }

    // Must not be used after ResetForTests; the tests that reset call Instance again instead.
    ChallengeData& challenge = ChallengeData::Instance();
};

TEST_F(ChallengeDataTest, TheSizeTablesNameTwelveBoards) {
    EXPECT_EQ(ChallengeData::level_desc(CHALLENGE_LEVEL::TWO_TWO), "2x2");
    EXPECT_EQ(ChallengeData::level_desc(CHALLENGE_LEVEL::SEVEN_SIX), "7x6");
    EXPECT_EQ(ChallengeData::level_desc(CHALLENGE_LEVEL::EIGHT_EIGHT), "8x8");
    // The label is the grid's x, then its y, so 7x6 means x = 7 and y = 6. The loop catches two
    // tables that have got out of step.
    for (const CHALLENGE_LEVEL level : kChallengeLevels) {
        const std::string label = std::string(ChallengeData::level_desc(level));
        const Grid& size = ChallengeData::level_size(level);
        EXPECT_EQ(label, std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    EXPECT_EQ(static_cast<int>(CHALLENGE_LEVEL::EIGHT_SEVEN), 10);
}

TEST_F(ChallengeDataTest, TheWordListIsOneNamedLinePerCategory) {
    // Mixes "\r\n", a lone "\r" and "\n" as line ends. The blank line is counted too, which makes
    // the line of 空 the sixth, as the warning below says.
    WordList("动物:老虎,狮子\r\n水果:苹果,香蕉:多余\r颜色\n动物:熊猫\n\n空:,红色,,\n");
    engine::LogCapture log;
    challenge.LoadData();
    const std::map<std::string, Strings> expected = {
        {"动物", {"老虎", "狮子"}},  // the first line of a name wins
        {"水果", {"苹果", "香蕉"}},  // text after a second ":" is ignored
        {"空", {"红色"}},            // empty words are left out
    };
    // 颜色 has no colon and so gives no category at all.
    EXPECT_EQ(challenge.categorys_words(), expected);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "category_words_all line 6: category '空' has an empty word"));

    std::filesystem::remove(folder_ / "assets/category_words_all.txt");
    // A missing file must empty the map instead of leaving the earlier categories in place.
    challenge.LoadData();
    EXPECT_TRUE(challenge.categorys_words().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the word list 'category_words_all' is missing"));
}

TEST_F(ChallengeDataTest, FourCharacterWordsOfferOnlyTheSizesTheyFillExactly) {
    challenge.LoadData();
    challenge.SetGameCategory("四字");
    Strings sizes;
    for (const auto& [level, boards] : challenge.game_data())
        sizes.emplace_back(ChallengeData::level_desc(level));
    // 3x3: 4 + 4 falls short of 9, 12 overshoots, and there is no 1-character word to swap in.
    EXPECT_EQ(sizes, (Strings{"2x2", "4x3", "4x4", "5x4"}));
    // A 2x2 board has 4 cells, so each of the eight words fills one alone.
    EXPECT_EQ(challenge.game_data().at(CHALLENGE_LEVEL::TWO_TWO).size(), 8u) << "one board per word";
    // Asking directly for a size that cannot be filled gives an empty list, not a partly filled
    // board.
    EXPECT_TRUE(challenge.GeneWordMazes("四字", CHALLENGE_LEVEL::THREE_THREE).empty());
}

TEST_F(ChallengeDataTest, BoardsFillSmallSizesExactlyAndLargeOnesUpToTheirCells) {
    challenge.LoadData();
    for (const std::string category : {"四字", "五字", "混合"}) {
        for (const CHALLENGE_LEVEL level : kChallengeLevels) {
            SCOPED_TRACE(category + " " + std::string(ChallengeData::level_desc(level)));
            const Strings boards = challenge.GeneWordMazes(category, level);
            const Grid& size = ChallengeData::level_size(level);
            // 7x6 is the smallest size that may keep empty cells; 6x6 and below must come out
            // exact.
            const bool large = size.x >= 7 && size.y >= 6;
            // Made anew for each size, so a word may return on another size but may not appear
            // twice among the boards of this one.
            std::set<std::string> used;
            for (const std::string& board : boards) {
                if (large) {
                    EXPECT_LE(CharactersOf(board), CellsOf(level));
                } else {
                    EXPECT_EQ(CharactersOf(board), CellsOf(level));
                }
                for (const std::string& word : SplitWords(board))
                    EXPECT_TRUE(used.insert(word).second) << word << " serves two boards";
            }
        }
    }

    // The 五字 counts follow from 60 characters. On 7x7 ten words make 50, so nine stay with 45, and
    // the three left over hold 15, too few for a second board. On 7x6 nine words make 45, so eight
    // stay with 40 and 20 are left.
    const struct {
        const char* what;
        const char* category;
        CHALLENGE_LEVEL level;
        std::size_t boards;      // how many; kSome for one or more
        std::size_t characters;  // in each board
    } cases[] = {
        {"2, 3 and 4 characters fill 6x6 exactly", "混合", CHALLENGE_LEVEL::SIX_SIX, kSome, 36},
        {"ten 5-character words overshoot 49: the tenth goes back", "五字", CHALLENGE_LEVEL::SEVEN_SEVEN, 1,
         45},
        {"nine overshoot 42 on 7x6, the large size with fewest rows", "五字", CHALLENGE_LEVEL::SEVEN_SIX, 1,
         40},
        {"60 characters fall short of 64", "五字", CHALLENGE_LEVEL::EIGHT_EIGHT, 0, 0},
        {"an unknown category", "没有", CHALLENGE_LEVEL::TWO_TWO, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Strings boards = challenge.GeneWordMazes(c.category, c.level);
        if (c.boards == kSome)
            EXPECT_FALSE(boards.empty());
        else
            EXPECT_EQ(boards.size(), c.boards);
        for (const std::string& board : boards) EXPECT_EQ(CharactersOf(board), c.characters);
    }
}

TEST_F(ChallengeDataTest, APlayedBoardAsksForItsWordsInANewOrder) {
    challenge.LoadData();
    challenge.SetGameCategory("混合");
    challenge.SetGameLevel(CHALLENGE_LEVEL::FOUR_FOUR);
    ASSERT_FALSE(challenge.game_words().empty());
    const std::string board = challenge.game_words()[0];
    // Sorted copies are compared, because a game may put the words in any order but must use
    // exactly these.
    Strings boardWords = SplitWords(board);
    std::sort(boardWords.begin(), boardWords.end());

    std::set<std::string> orders;
    // One shuffle can give the stored order by chance. Words of at most 4 characters put at least
    // four on a 4x4 board, so there are 24 orders or more, and twenty equal draws are very
    // unlikely.
    for (int play = 0; play < 20; ++play) {
        const std::optional<ChallengeGameData> game = challenge.GetGameData();
        ASSERT_TRUE(game);
        EXPECT_EQ(game->grid.x, 4);
        EXPECT_EQ(game->grid.y, 4);
        Strings answerWords = SplitWords(game->answer);
        std::sort(answerWords.begin(), answerWords.end());
        EXPECT_EQ(answerWords, boardWords);
        // Walking the path over the question's cells must spell the answer, so question, path and
        // answer have to come from the same word order.
        EXPECT_EQ(SpellAlongPath(game->question, game->path, game->grid), WithoutSpaces(game->answer));
        orders.insert(game->answer);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(ChallengeDataTest, ASizeWithoutBoardsCannotBeChosen) {
    challenge.LoadData();
    challenge.SetGameCategory("四字");
    // A size that works is chosen first, so that the refused one can be seen to leave both level
    // and boards as they were.
    challenge.SetGameLevel(CHALLENGE_LEVEL::TWO_TWO);
    engine::LogCapture log;
    challenge.SetGameLevel(CHALLENGE_LEVEL::THREE_THREE);
    EXPECT_EQ(challenge.game_level(), CHALLENGE_LEVEL::TWO_TWO);
    EXPECT_EQ(challenge.game_words(), challenge.game_data().at(CHALLENGE_LEVEL::TWO_TWO));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "category '四字' has no board of size 3x3"));

    // The new instance has no category or size chosen, so asking for a game gives nothing and logs
    // an error.
    Singleton<ChallengeData>::ResetForTests();
    EXPECT_EQ(ChallengeData::Instance().GetGameData(), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no board to play"));
}

TEST_F(ChallengeDataTest, NextGameWalksTheBoardsThenGeneratesANewList) {
    challenge.LoadData();
    challenge.SetGameCategory("四字");
    challenge.SetGameLevel(CHALLENGE_LEVEL::FOUR_FOUR);
    // 32 characters fill 16 cells twice, so index 1 is the last board and the NextGame after it
    // must build a new list.
    ASSERT_EQ(challenge.game_words().size(), 2u);
    challenge.NextGame();
    EXPECT_EQ(challenge.game_words_index(), 1);

    // The category's words change under the list, so the new list shows where it came from.
    const Strings renewed = {"甲乙丙丁", "戊己庚辛", "壬癸子丑", "寅卯辰巳"};
    WordList(WordLine("四字", renewed));
    challenge.LoadData();
    challenge.NextGame();
    EXPECT_EQ(challenge.game_words_index(), 0);
    // The four renewed words hold 16 characters, just enough for one 4x4 board.
    ASSERT_EQ(challenge.game_words().size(), 1u);
    // Both sides are sorted, as the order of the words on a generated board is not fixed.
    Strings words = SplitWords(challenge.game_words()[0]);
    std::sort(words.begin(), words.end());
    Strings expected = renewed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(words, expected);
    // The boards stored for this size must change along with the current list, or choosing the
    // size again would bring back the old ones.
    EXPECT_EQ(challenge.game_data().at(CHALLENGE_LEVEL::FOUR_FOUR), challenge.game_words());
}

TEST_F(ChallengeDataTest, NextGameKeepsThePreviousListWhenNoNewBoardComesOut) {
    challenge.LoadData();
    challenge.SetGameCategory("四字");
    challenge.SetGameLevel(CHALLENGE_LEVEL::FIVE_FOUR);
    const Strings played = challenge.game_words();
    // With a single board the index is already at the end, so the first NextGame has to generate.
    ASSERT_EQ(played.size(), 1u);

    // One word of 4 characters cannot fill 20 cells. Generation then gives nothing, and the old
    // list must stay playable.
    WordList(WordLine("四字", {"甲乙丙丁"}));
    challenge.LoadData();
    engine::LogCapture log;
    challenge.NextGame();
    EXPECT_EQ(challenge.game_words(), played);
    EXPECT_EQ(challenge.game_words_index(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no new boards of '四字' on 5x4"));
    EXPECT_TRUE(challenge.GetGameData().has_value());
}

TEST_F(ChallengeDataTest, AddFavoriteRaisesOneAndLowersTheOthers) {
    StoreFavorites(R"({"四字":6,"五字":1,"混合":3})");
    challenge.AddFavorite("四字");
    EXPECT_EQ(StoredFavorites(), R"({"四字":6,"混合":2})") << "6 stays 6; a count lowered to 0 is dropped";
    // 动物 is new and starts at 1, while the others lose one each: 四字 goes from 6 to 5 and 混合 from 2
    // to 1.
    challenge.AddFavorite("动物");
    EXPECT_EQ(StoredFavorites(), R"({"动物":1,"四字":5,"混合":1})");
    EXPECT_EQ(challenge.favorites(), (FavoriteCounts{{"动物", 1}, {"四字", 5}, {"混合", 1}}));
}

TEST_F(ChallengeDataTest, FavouritesNotInTheWordListAreDroppedWhenFirstRead) {
    // 消失 is not a category of the fixture's word list, so just 四字 may survive the read.
    StoreFavorites(R"({"消失":3,"四字":2})");
    EXPECT_EQ(challenge.favorites(), (FavoriteCounts{{"四字", 2}}))
        << "the word list is read first if needed";
    EXPECT_EQ(StoredFavorites(), R"({"消失":3,"四字":2})") << "nothing is written until a count changes";
}

TEST_F(ChallengeDataTest, EveryFavouriteIsOfferedFirstEvenBeyondTheShowCount) {
    StoreFavorites(R"({"收藏":1,"四字":4,"五字":2,"水果":1})");
    // The show count is 3 but four favourites are stored, so the list has to grow to four.
    const Strings offered = challenge.PlayCateGorys();
    ASSERT_EQ(offered.size(), 4u) << "forced favourites are never dropped";
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()),
              (std::set<std::string>{"收藏", "四字", "五字", "水果"}))
        << "收藏 is offered although the challenge table does not list it";

    ShowCount(5);
    challenge.RefreshPlayCategorys();
    StoreFavorites("");
    // The counts read above are still held in memory; without a new instance the JSON stored next
    // would not be read.
    Singleton<ChallengeData>::ResetForTests();
    StoreFavorites(R"({"混合":2})");
    const Strings drawn = ChallengeData::Instance().PlayCateGorys();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], "混合");
    // 混合 is both a favourite and a row of the challenge table. The fill must pass over it, and the
    // other four rows then make up exactly five.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 5u) << "no category twice";
    // Two calls return the same list object, so asking again does not draw again.
    EXPECT_EQ(&ChallengeData::Instance().PlayCateGorys(), &ChallengeData::Instance().PlayCateGorys());
    EXPECT_EQ(ChallengeData::Instance().PlayCateGorys(), drawn) << "kept until forgotten";
}

TEST_F(ChallengeDataTest, AShowCountOfOneForcesNoFavourite) {
    ShowCount(1);
    StoreFavorites(R"({"收藏":6})");
    // With one place, favourites are not forced, and 收藏 is not in the challenge table, so the
    // random fill cannot bring it either. Thirty draws make a lucky pass unlikely.
    for (int draw = 0; draw < 30; ++draw) {
        challenge.RefreshPlayCategorys();
        const Strings offered = challenge.PlayCateGorys();
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_NE(offered[0], "收藏");
    }
}

TEST_F(ChallengeDataTest, AHigherCountTendsToComeFirst) {
    StoreFavorites(R"({"四字":6,"五字":1})");
    int fourFirst = 0;
    // If the chance follows the counts, 四字 leads in 6 of 7 draws, about 171 of 200. The limit of
    // 140 leaves room for chance, yet an even draw would give only about 100.
    for (int draw = 0; draw < 200; ++draw) {
        challenge.RefreshPlayCategorys();
        if (challenge.PlayCateGorys().front() == "四字") ++fourFirst;
    }
    EXPECT_GT(fourFirst, 140) << "six chances in seven";
}

TEST_F(ChallengeDataTest, AllNotFavoriteLowersTheOfferedFavouritesOnly) {
    // One category is offered against six favourites, so both results show in one run: the offered
    // count drops from 2 to 1 and the other five stay at 2.
    ShowCount(1);
    StoreFavorites(R"({"四字":2,"五字":2,"混合":2,"动物":2,"水果":2,"收藏":2})");
    const Strings offered = challenge.PlayCateGorys();
    challenge.AllNotFavorite();
    for (const auto& [name, count] : challenge.favorites()) {
        const bool wasOffered = std::find(offered.begin(), offered.end(), name) != offered.end();
        EXPECT_EQ(count, wasOffered ? 1 : 2) << name;
    }
    // Starting from 2 keeps the lowered count above 0, where it would be dropped, so all six
    // remain.
    EXPECT_EQ(challenge.favorites().size(), 6u);
}

TEST_F(ChallengeDataTest, UnreadableFavouritesAreKeptAsideAndStartEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"not JSON", R"({"四字":)"},
        {"not an object", R"(["四字"])"},
        {"a count that is text", R"({"四字":"2"})"},
        {"a count with a fraction", R"({"四字":1.5})"},
        {"nested", R"({"四字":{"count":2}})"},
        {"a count out of range", R"({"a":1e400})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The favourites are read once per instance, so each case needs a new one to read its own
        // text.
        Singleton<ChallengeData>::ResetForTests();
        StoreFavorites(text);
        // Opened before the first read, so that the one error expected for the bad text is caught.
        engine::LogCapture log;
        EXPECT_TRUE(ChallengeData::Instance().favorites().empty());
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        ASSERT_EQ(errors.size(), 1u);
        // The key of the backup is not fixed, so it is taken from the logged error. The old text
        // must be found there unchanged, while the live entry starts again as an empty object.
        const std::string backup = BackupEntryNamedInErrors(errors);
        EXPECT_TRUE(backup.starts_with("favorite_categorys.unreadable-")) << backup;
        EXPECT_EQ(engine::Prefs().GetString(backup), text);
        EXPECT_EQ(StoredFavorites(), "{}");
    }
}

// A count that is too high still counts as readable: it is capped with a warning, and the other
// details of the entry are kept instead of being set aside.
TEST_F(ChallengeDataTest, AStoredCountAboveSixIsLoweredToSix) {
    StoreFavorites(R"({"四字":40})");
    engine::LogCapture log;
    EXPECT_EQ(challenge.favorites(), (FavoriteCounts{{"四字", 6}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "favourite \"四字\" has the count 40"));
}

}  // namespace
