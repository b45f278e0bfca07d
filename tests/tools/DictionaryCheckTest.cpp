// The dictionary rule of the content check: a planted word with no dictionary line is named with its file
// and line, as is a dictionary line the game would skip.

#include "tools/DictionaryCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Level.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"

namespace {

struct DictionaryCheckTest : testing::Test {
    engine::TemporaryFolder folder;

    void SetUp() override {
        folder.WriteFile("assets/Config/level.csv",
                         "id,catagory_index,words\n编号,分类,答案\nstring,int,List<string>\n"
                         "1_1,0,苹果|香蕉\n"
                         "1_2,0,葡萄|火龙果\n");  // line 5: 火龙果 has no line
        // The first line ends in a carriage return and a line feed. 香蕉 must still match its
        // dictionary entry, or it would turn up as an extra problem in the exact comparison below.
        folder.WriteFile("assets/category_words_all.txt",
                         "水果:苹果,香蕉\r\n"
                         "动物:老虎,独角兽\n");  // line 2: 独角兽 has no line
        engine::Resources::SetRoot(folder / "assets");
        // Drops any level table an earlier test loaded, so the rows just written are the ones
        // read.
        Data::Level::ResetForTests();
    }
    void TearDown() override {
        engine::Resources::SetRoot({});
        Data::Level::ResetForTests();
    }
};

// Sorting frees the tests from the order in which problems are found. It goes by bytes, so
// "Config" comes before "category", and 火龙果 before 葡萄.
std::vector<std::string> Lines(const std::vector<Problem>& problems) {
    std::vector<std::string> lines;
    for (const Problem& p : problems)
        lines.push_back(p.file + ":" + std::to_string(p.line) + ": " + p.reason);
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(DictionaryCheckTest, NamesEachWordWithoutPinyinAndEachSkippedLine) {
    folder.WriteFile("assets/dictionary/words.tsv",
                     "# word\tpinyin\tgloss\n"
                     "苹果\tpíng guǒ\tapple\n"
                     "香蕉\txiāng jiāo\tbanana\n"
                     "葡萄\tpú tao\n"  // line 4: no gloss field
                     "老虎\tlǎo hǔ\ttiger\n");
    const auto lines = Lines(CheckDictionary());
    const std::string fix = ": run tools/dictionary (npm run build) to add it";
    // The whole list is compared, so an unexpected extra problem fails the test as surely as a
    // missing one.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Config/level:5: 火龙果 (level 1_2) has no pinyin in dictionary/words.tsv" + fix,
                         "Config/level:5: 葡萄 (level 1_2) has no pinyin in dictionary/words.tsv" + fix,
                         "category_words_all:2: 独角兽 (动物) has no pinyin in dictionary/words.tsv" + fix,
                         "dictionary/words.tsv:4: not word, pinyin and gloss separated by two tabs; the line "
                         "is skipped",
                     }));
}

TEST_F(DictionaryCheckTest, PassesWhenEveryWordHasALineAndFailsWithoutTheDictionary) {
    // A missing file gives one problem in all, not one for each word.
    EXPECT_EQ(Lines(CheckDictionary()),
              std::vector<std::string>{"dictionary/words.tsv:0: the dictionary is missing"});
    // 火龙果 has an empty gloss but keeps its second tab, and that is enough: the field must exist,
    // not hold text.
    folder.WriteFile("assets/dictionary/words.tsv",
                     "苹果\tpíng guǒ\tapple\n香蕉\txiāng jiāo\tbanana\n葡萄\tpú tao\tgrape\n"
                     "火龙果\thuǒ lóng guǒ\t\n老虎\tlǎo hǔ\ttiger\n独角兽\tdú jiǎo shòu\tunicorn\n");
    EXPECT_TRUE(CheckDictionary().empty());
}

}  // namespace
