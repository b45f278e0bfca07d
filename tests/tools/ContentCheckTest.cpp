// The content check on a small broken fixture: every planted fault is reported with its file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Challenge.h"
#include "content/ChallengeData.h"
#include "content/Configuration.h"
#include "content/GameData.h"
#include "content/Level.h"
#include "content/Stage.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "tools/ContentCheck.h"
#include "tools/Lexicon.h"
#include "tools/WordRanks.h"
#include "tools/WordSets.h"

namespace {
// A 2x2 stage whose levels are fine apart from the planted faults.
constexpr const char* kStage =
    "id,levels_add_star,game_num,lock_star,category,grid\n"
    "编号,星级,关卡数,解锁,分类,棋盘\n"
    "int,List<int>,int,int,List<string>,List<int>\n"
    "1,1,3,0,水果,2|2\n"
    "2,1,1,5,动物,7|8\n";  // lock_star out of reach; 7x8 has no map
constexpr const char* kLevel =
    "id,catagory_index,words\n"
    "编号,分类,答案\n"
    "string,int,List<string>\n"
    "1_1,0,苹果|香蕉\n"
    "1_2,0,苹果|葡萄\n"    // 苹果 again in the group
    "1_3,0,西瓜|果果果\n"  // five characters on four cells, and a made-up word
    "2_1,0,老虎\n";
constexpr const char* kWords =
    "水果:苹果,香蕉,,葡萄\n"  // an empty word
    "没有冒号的一行\n";
constexpr const char* kChallenge =
    "id,tag\n编号,分类\nint,string\n"
    "1,水果\n"
    "2,蔬菜\n";  // no such category
constexpr const char* kConfiguration =
    "id,str,desc\n名称,值,说明\nstring,string,string\n"
    "AUTO_HINT_DELAY_TIME,30,自动提示\n";  // CHALLENGE_SHOW_COUNT missing

// Each test starts from these faulty files in its own folder and may overwrite them before it
// calls Run(). That works because the check reads the tables after the overwrite: the last test's
// expectations match its own rows, not the ones written here.
struct ContentCheckTest : testing::Test {
    engine::TemporaryFolder folder;
    Lexicon lexicon;
    WordRanks ranks;
    WordSets sets;

    void SetUp() override {
        folder.WriteFile("assets/Config/stage.csv", kStage);
        folder.WriteFile("assets/Config/level.csv", kLevel);
        folder.WriteFile("assets/Config/challenge.csv", kChallenge);
        folder.WriteFile("assets/Config/configuration.csv", kConfiguration);
        folder.WriteFile("assets/category_words_all.txt", kWords);
        // Only this map is written. Size 7x7 has none, which gives the first test its "the map is
        // missing" problem.
        folder.WriteFile("assets/Map/7_6.txt", "@#\n");  // far too short for 42 cells
        folder.WriteFile("lexicon/lex.ini", "__LEX_CJK_WORDS__ :[\n  lex-test.lex;\n]\n");
        // 果果果 is left out so that it counts as made up. 八九不离十 is included although only the last
        // test uses it, where its length is the planted fault.
        folder.WriteFile("lexicon/lex-test.lex",
                         "苹果/null\n香蕉/null\n葡萄/null\n西瓜/null\n老虎/null\n八九不离十/null\n");
        folder.WriteFile("allow/test.tsv", "# reviewed\n");
        // Loading must produce no messages, or a faulty fixture could pass for a finding of the
        // check. A fatal assertion here makes GoogleTest skip the test body.
        std::vector<std::string> setup;
        ASSERT_TRUE(lexicon.LoadLexicon(folder / "lexicon/lex.ini", setup));
        lexicon.LoadAllowLists(folder / "allow", setup);
        ASSERT_TRUE(setup.empty());
        ranks.Assign({"苹果", "香蕉", "葡萄", "西瓜", "老虎"});
        engine::Resources::SetRoot(folder / "assets");
        // Both singletons outlive a single test, so they are reset to keep content from an earlier
        // one out of this run.
        Singleton<GameData>::ResetForTests();
        Singleton<ChallengeData>::ResetForTests();
    }
    // The root and the tables are static state shared by the whole test program. They are cleared
    // while the folder still exists, since the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override {
        engine::Resources::SetRoot({});
        Data::Stage::ResetForTests();
        Data::Level::ResetForTests();
        Data::Challenge::ResetForTests();
        Data::Configuration::ResetForTests();
    }
};

std::string Listed(const std::vector<Problem>& problems) {
    std::string all;
    for (const auto& p : problems) all += p.file + ":" + std::to_string(p.line) + ": " + p.reason + "\n";
    return all;
}

// File and line must match exactly, but the reason only needs to contain the given text. An empty
// reason is found in every string, so it matches any problem on that line; the Map/7_6 row and the
// check of level 1_1 rely on this.
bool Has(const std::vector<Problem>& problems, std::string_view file, int line, std::string_view reason) {
    return std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
        return p.file == file && p.line == line && p.reason.find(reason) != std::string::npos;
    });
}
}  // namespace

TEST_F(ContentCheckTest, ReportsEveryPlantedFaultWithFileAndLine) {
    const auto problems = ContentCheck(lexicon, ranks, sets).Run();
    SCOPED_TRACE(Listed(problems));

    const struct {
        const char* file;
        int line;
        const char* reason;
    } expected[] = {
        {"Config/stage", 5, "lock_star 5 cannot be reached"},
        {"Config/stage", 5, "board 7x8 cannot be filled"},
        {"Config/level", 5, "苹果 is used by another level of group 0"},
        {"Config/level", 6, "5 characters on a 2x2 board"},
        {"Config/level", 6, "果果果 (level 1_3) is in no lexicon"},
        {"Config/configuration", 0, "CHALLENGE_SHOW_COUNT is missing"},
        {"Config/challenge", 5, "tag 蔬菜 is no category"},
        {"category_words_all", 1, "an empty word in 水果"},
        {"category_words_all", 2, "a line without \":\""},
        {"category_words_all", 0, "challenge categories offer a board of every size"},
        {"category_words_all", 1, "水果: offers 2x2 with as few as 1 different board per generation"},
        {"Map/7_6", 1, ""},
        {"Map/7_7", 0, "the map is missing"},
    };
    for (const auto& row : expected)
        EXPECT_TRUE(Has(problems, row.file, row.line, row.reason))
            << row.file << ":" << row.line << " " << row.reason;
    EXPECT_FALSE(Has(problems, "Config/level", 4, "")) << "level 1_1 is sound";
}

TEST_F(ContentCheckTest, AllowListsAdmitWordsTheLexiconLacksAndRefuseUnknownKinds) {
    folder.WriteFile("allow/more.tsv",
                     "果果果\tword\n熊大\tcartoon\nno tab here\n一言为定\tidiom\n一言既出驷马难追\tidiom\n"
                     "一寸光阴一寸金\tsaying\n");
    std::vector<std::string> setup;
    lexicon.LoadAllowLists(folder / "allow", setup);
    EXPECT_TRUE(lexicon.Contains("果果果"));
    EXPECT_FALSE(lexicon.Contains("熊大"));
    EXPECT_TRUE(lexicon.Contains("一言为定"));
    EXPECT_FALSE(lexicon.Contains("一言既出驷马难追")) << "an eight-character idiom is refused";
    EXPECT_EQ(lexicon.AllowedKind("一寸光阴一寸金"), "saying");
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(setup.size(), 3u);
    EXPECT_NE(setup[0].find("more.tsv:2: unknown kind"), std::string::npos);
    EXPECT_NE(setup[1].find("more.tsv:3:"), std::string::npos);
    // Length is counted in characters, not bytes: the phrase has 8 characters but takes 24 bytes
    // in UTF-8.
    EXPECT_NE(setup[2].find("more.tsv:5: 一言既出驷马难追 is marked idiom but has 8 characters"),
              std::string::npos);
}

// The word rules and the board rule, each planted once and named with its file, line and word.
TEST_F(ContentCheckTest, WordAndBoardRulesNameTheWordAndItsLine) {
    folder.WriteFile("assets/Config/stage.csv",
                     "id,levels_add_star,game_num,lock_star,category,grid\n编号,星级,关卡数,解锁,分类,棋盘\n"
                     "int,List<int>,int,int,List<string>,List<int>\n"
                     "1,1,4,0,水果,3|3\n"
                     "2,1,2,1,成语|动物,4|3\n"
                     "3,1,1,2,饮品,2|2\n");
    // The second column picks from the stage's category list by position: with 成语|动物, level 2_1
    // (index 0) is filed under 成语 and 2_2 (index 1) under 动物.
    folder.WriteFile("assets/Config/level.csv",
                     "id,catagory_index,words\n编号,分类,答案\nstring,int,List<string>\n"
                     "1_1,0,西瓜|黄瓜|冬瓜|苦瓜|梨\n"              // 瓜 four times
                     "1_2,0,龙眼|桂圆|火龙果\n"                    // one fruit by two names
                     "1_3,0,石榴|荔枝|芒果|橙\n"                   // 石榴 inside 番石榴 of 1_4
                     "1_4,0,番石榴|红毛丹|桃子\n"                  // 红毛丹 is rare
                     "2_1,0,守株待兔|一寸光阴一寸金|八九不离十\n"  // a saying and a five-character phrase
                     "2_2,1,老虎|西瓜|苹果|葡萄|狮子\n"            // 西瓜 is stage 1's
                     "3_1,0,牛奶|奶牛\n");                         // either traced over the other's cells
    // The kind given here is what lets the check call the phrase a saying when it finds it under
    // 成语.
    folder.WriteFile("allow/sayings.tsv", "一寸光阴一寸金\tsaying\n");
    folder.WriteFile("synonyms.txt", "# test\n龙眼 桂圆\n");
    std::vector<std::string> setup;
    lexicon.LoadAllowLists(folder / "allow", setup);
    sets.LoadSynonyms(folder / "synonyms.txt", setup);
    ASSERT_TRUE(setup.empty());
    // 红毛丹 is left out on purpose: a word without a rank counts as rarer than the limits. Stage 2
    // likewise has three unranked words of eight, while both words of stage 3 are ranked, hence
    // its 0.0 %.
    ranks.Assign({"牛奶", "奶牛", "西瓜", "黄瓜",   "冬瓜", "苦瓜", "梨",   "龙眼", "桂圆", "火龙果", "石榴",
                  "荔枝", "芒果", "橙",   "番石榴", "桃子", "老虎", "香蕉", "苹果", "葡萄", "狮子"});

    const auto problems = ContentCheck(lexicon, ranks, sets).Run();
    SCOPED_TRACE(Listed(problems));
    // Stage 3 averages (2 + 2) / 2 = 2.00 characters a word, while stage 2 has 26 characters in
    // eight words, 3.25 on average, so the mean drops.
    const struct {
        const char* file;
        int line;
        const char* reason;
    } expected[] = {
        {"Config/level", 4,
         "西瓜: the character 瓜 appears 4 times in level 1_1 (at most 3): 西瓜 黄瓜 冬瓜 苦瓜"},
        {"Config/level", 5, "桂圆: means the same as 龙眼 in level 1_2"},
        {"Config/level", 6, "石榴: lies inside 番石榴 of level 1_4 in the same group"},
        {"Config/level", 7, "红毛丹: beyond the 20000 most frequent words, too rare for the first stage"},
        {"Config/level", 8, "一寸光阴一寸金: a saying, not an idiom, filed under 成语"},
        {"Config/level", 8, "八九不离十: 5 characters under 成语"},
        {"Config/level", 9, "西瓜: used in stage 1 (level 1_1) and again in stage 2 (level 2_2)"},
        {"Config/level", 10, "牛奶: on 20 of 20 boards of level 3_1"},
        {"Config/level", 0, "boards ("},
        {"Config/stage", 6, "stage 3: mean word length 2.00 falls below stage 2"},
        {"Config/stage", 6, "stage 3: 0.0 % of its words lie beyond frequency rank 50000, below stage 2"},
    };
    for (const auto& row : expected)
        EXPECT_TRUE(Has(problems, row.file, row.line, row.reason))
            << row.file << ":" << row.line << " " << row.reason;
    for (int line : {6, 7})
        EXPECT_FALSE(Has(problems, "Config/level", line, "boards of level")) << "stage 1's boards are sound";
    EXPECT_FALSE(Has(problems, "Config/level", 9, "老虎")) << "老虎 first appears in stage 2";
}
