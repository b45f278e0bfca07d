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

struct ContentCheckTest : testing::Test {
    engine::TemporaryFolder folder;
    Lexicon lexicon;

    void SetUp() override {
        folder.WriteFile("assets/Config/stage.csv", kStage);
        folder.WriteFile("assets/Config/level.csv", kLevel);
        folder.WriteFile("assets/Config/challenge.csv", kChallenge);
        folder.WriteFile("assets/Config/configuration.csv", kConfiguration);
        folder.WriteFile("assets/category_words_all.txt", kWords);
        folder.WriteFile("assets/Map/7_6.txt", "@#\n");  // far too short for 42 cells
        folder.WriteFile("lexicon/lex.ini", "__LEX_CJK_WORDS__ :[\n  lex-test.lex;\n]\n");
        folder.WriteFile("lexicon/lex-test.lex", "苹果/null\n香蕉/null\n葡萄/null\n西瓜/null\n老虎/null\n");
        folder.WriteFile("allow/test.tsv", "# reviewed\n");
        std::vector<std::string> setup;
        ASSERT_TRUE(lexicon.LoadLexicon(folder / "lexicon/lex.ini", setup));
        lexicon.LoadAllowLists(folder / "allow", setup);
        ASSERT_TRUE(setup.empty());
        engine::Resources::SetRoot(folder / "assets");
        Singleton<GameData>::ResetForTests();
        Singleton<ChallengeData>::ResetForTests();
    }
    void TearDown() override {
        engine::Resources::SetRoot({});
        Data::Stage::ResetForTests();
        Data::Level::ResetForTests();
        Data::Challenge::ResetForTests();
        Data::Configuration::ResetForTests();
    }
};

bool Has(const std::vector<Problem>& problems, std::string_view file, int line, std::string_view reason) {
    return std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
        return p.file == file && p.line == line && p.reason.find(reason) != std::string::npos;
    });
}
}  // namespace

TEST_F(ContentCheckTest, ReportsEveryPlantedFaultWithFileAndLine) {
    const auto problems = ContentCheck(lexicon).Run();
    std::string all;
    for (const auto& p : problems) all += p.file + ":" + std::to_string(p.line) + ": " + p.reason + "\n";
    SCOPED_TRACE(all);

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
        {"Map/7_6", 1, ""},
        {"Map/7_7", 0, "the map is missing"},
    };
    for (const auto& row : expected)
        EXPECT_TRUE(Has(problems, row.file, row.line, row.reason))
            << row.file << ":" << row.line << " " << row.reason;
    EXPECT_FALSE(Has(problems, "Config/level", 4, "")) << "level 1_1 is sound";
}

TEST_F(ContentCheckTest, AllowListsAdmitWordsTheLexiconLacksAndRefuseUnknownKinds) {
    folder.WriteFile("allow/more.tsv", "果果果\tword\n熊大\tcartoon\nno tab here\n");
    std::vector<std::string> setup;
    lexicon.LoadAllowLists(folder / "allow", setup);
    EXPECT_TRUE(lexicon.Contains("果果果"));
    EXPECT_FALSE(lexicon.Contains("熊大"));
    ASSERT_EQ(setup.size(), 2u);
    EXPECT_NE(setup[0].find("more.tsv:2: unknown kind"), std::string::npos);
    EXPECT_NE(setup[1].find("more.tsv:3:"), std::string::npos);
}
