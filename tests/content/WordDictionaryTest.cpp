#include "content/WordDictionary.h"

#include <string>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/io/LogCapture.h"

namespace {

using WordDictionaryTest = ContentTest;

// Good lines among bad ones: each bad line is named by its line and skipped, the rest still read.
TEST_F(WordDictionaryTest, ReadsGoodLinesAndNamesEachBadOne) {
    const std::string text =
        "# word\tpinyin\tgloss\n"             // 1: a comment
        "西瓜\txī guā\twatermelon\n"          // 2
        "\n"                                  // 3: blank
        "猕猴桃\tmí hóu táo\tkiwi fruit\r\n"  // 4: a CR LF end is read as LF
        "一丘之貉\tyī qiū zhī hé\t\n"         // 5: pinyin only
        "葡萄 pú tao grape\n"                 // 6: no tabs
        "\tpú tao\tgrape\n"                   // 7: no word
        "苹果\t\tapple\n"                     // 8: no pinyin
        "西瓜\txī gua\tmelon again\n"         // 9: a word read before
        "橙子\tchéng zi\torange\textra\n"     // 10: a fourth field
        "柠檬\tníng méng\tlemon";             // 11: the last line without its LF
    const engine::LogCapture log;
    const WordDictionary dictionary = WordDictionary::Parse(text, "dictionary/words.tsv");

    struct Case {
        const char* word;
        const char* pinyin;  // nullptr: not held
        const char* gloss;
    };
    for (const Case& c : {Case{"西瓜", "xī guā", "watermelon"}, Case{"猕猴桃", "mí hóu táo", "kiwi fruit"},
                          Case{"一丘之貉", "yī qiū zhī hé", ""}, Case{"柠檬", "níng méng", "lemon"},
                          Case{"葡萄", nullptr, nullptr}, Case{"苹果", nullptr, nullptr},
                          Case{"橙子", nullptr, nullptr}, Case{"西", nullptr, nullptr}}) {
        SCOPED_TRACE(c.word);
        const WordEntry* entry = dictionary.Find(c.word);
        if (!c.pinyin) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->pinyin, c.pinyin);
        EXPECT_EQ(entry->gloss, c.gloss);
    }
    EXPECT_EQ(dictionary.size(), 4u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5u);
    for (const char* place : {"dictionary/words.tsv:6:", "dictionary/words.tsv:7:", "dictionary/words.tsv:8:",
                              "dictionary/words.tsv:9: 西瓜", "dictionary/words.tsv:10:"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, place)) << place;
}

TEST_F(WordDictionaryTest, InstanceReadsTheAssetOnceAndSurvivesItsAbsence) {
    {
        const engine::LogCapture log;
        EXPECT_EQ(WordDictionary::Instance().size(), 0u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dictionary/words.tsv: the dictionary is missing"));
    }
    WordDictionary::ResetForTests();
    Asset("dictionary/words.tsv", "熊猫\txióng māo\tpanda\n");
    ASSERT_NE(WordDictionary::Instance().Find("熊猫"), nullptr);
    EXPECT_EQ(WordDictionary::Instance().Find("熊猫")->gloss, "panda");
    // Read once: a changed file is not read again.
    Asset("dictionary/words.tsv", "");
    EXPECT_EQ(WordDictionary::Instance().size(), 1u);
}

}  // namespace
