// The word card and the about page on the real binary, headless: opened as a player opens them, read
// back with expect-text and the scene dump, and closed by the back key, the close button or a tap beside
// the card. The texts expected are those of the shipped assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/WordDictionary.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

namespace apptest {
namespace {

using nlohmann::json;

constexpr const char* kCard = "UI Root/Pages/WordCard";
constexpr const char* kAbout = "UI Root/Pages/AboutPage";

std::string Expect(const std::string& path, const std::string& text) {
    return "expect-text \"" + path + "\" \"" + text + "\"\n";
}
std::string Active(const std::string& path, bool active) {
    return "expect-active \"" + path + "\" " + (active ? "1" : "0") + "\n";
}

// The first line of the shipped dictionary whose gloss is empty: a word only pinyin-pro could read.
std::pair<std::string, std::string> WordWithoutGloss() {
    std::istringstream lines(ReadFile(std::filesystem::path(TALLYFERN_ASSETS_DIR) / WordDictionary::asset));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#' || line.back() != '\t') continue;
        const std::size_t tab = line.find('\t');
        return {line.substr(0, tab), line.substr(tab + 1, line.size() - tab - 2)};
    }
    return {};
}

struct WordCardAndAboutTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";
    int runs = 0;

    int Run(const std::string& arguments, const std::string& script) {
        const auto file = folder.WriteFile("script" + std::to_string(++runs) + ".txt", script);
        return RunTallyfern("--headless --fixed-dt 0.0166667 --seed 5 --data-dir '" +
                                (folder / "data").string() + "' " + arguments + " --script '" +
                                file.string() + "'",
                            output);
    }
};

TEST_F(WordCardAndAboutTest, TheCardShowsTheWordsPinyinAndMeaningAndClosesThreeWays) {
    const WordDictionary shipped = WordDictionary::Parse(
        ReadFile(std::filesystem::path(TALLYFERN_ASSETS_DIR) / WordDictionary::asset), WordDictionary::asset);
    const WordEntry* melon = shipped.Find("西瓜");
    ASSERT_NE(melon, nullptr);
    const std::string card = kCard;
    const std::string shown = "wait 0.6\n" + Active(card, true) + Expect(card + "/card/word_txt", "西瓜") +
                              Expect(card + "/card/pinyin_txt", melon->pinyin) +
                              Expect(card + "/card/gloss_txt", melon->gloss) +
                              Active(card + "/card/note_txt", false);
    // A tap on the card itself leaves it up.
    const std::string tapOnCard = "tap 0 -150\nwait 0.4\n" + Active(card, true);
    struct Closing {
        const char* name;
        std::string script;
    };
    for (const Closing& closing : {Closing{"back key", "key back\n"},
                                   Closing{"close button", "tap-node \"" + card + "/card/btn_close\"\n"},
                                   Closing{"tap beside the card", "tap 0 -520\n"}}) {
        SCOPED_TRACE(closing.name);
        ASSERT_EQ(Run("--demo word --word 西瓜", shown + tapOnCard + closing.script + "wait 0.6\n" +
                                                     Active(card, false) +
                                                     Active("UI Root/Pages/GamePage", true) + "quit\n"),
                  0)
            << ReadFile(output);
    }

    // A word with pinyin alone shows no gloss; one the dictionary lacks says so.
    const auto [word, pinyin] = WordWithoutGloss();
    ASSERT_FALSE(word.empty());
    EXPECT_EQ(shipped.Find(word)->gloss, "");
    ASSERT_EQ(Run("--demo word --word " + word, "wait 0.6\n" + Expect(card + "/card/word_txt", word) +
                                                    Expect(card + "/card/pinyin_txt", pinyin) +
                                                    Active(card + "/card/gloss_txt", false) + "quit\n"),
              0)
        << ReadFile(output);
    ASSERT_EQ(Run("--demo word --word 不是一个词", "wait 0.6\n" + Active(card + "/card/pinyin_txt", false) +
                                                       Expect(card + "/card/note_txt", "词典里还没有这个词") +
                                                       "quit\n"),
              0)
        << ReadFile(output);
}

TEST_F(WordCardAndAboutTest, TheAboutPageFromTheSettingsShowsTheCreditsAndScrollsTheLicences) {
    const std::string about = kAbout;
    const std::string licence = about + "/card/licence";
    const std::string script =
        "wait 0.6\ntap-node \"UI Root/Pages/HomePage/settings_btn\"\nwait 0.8\n"
        // The about row is the last one, under the others: the rows scroll up to it.
        "drag 0 -300 0 300 12\nwait 1\ntap-node \"UI Root/Pages/SettingsPage/card/rows/about_btn\"\nwait "
        "0.8\n" +
        Expect(about + "/card/name_txt", "字林奇旅") +
        Expect(about + "/card/version_txt", std::string("版本 ") + TALLYFERN_VERSION) +
        Expect(about + "/card/credit_txt",
               "词语的拼音和英文释义来自 CC-CEDICT（CC BY-SA 4.0）；CC-CEDICT 未收的词，拼音由 "
               "pinyin-pro（MIT）生成。") +
        Expect(licence + "/Paragraph[0]",
               "字林奇旅 (tallyfern): the word dictionary, assets/dictionary/words.tsv") +
        "dump \"" + (folder / "top.json").string() + "\"\n" + "drag 0 -300 0 200 12\nwait 1.5\n" + "dump \"" +
        (folder / "scrolled.json").string() + "\"\n" +
        // The back key closes the about page alone, then the settings.
        "key back\nwait 0.8\n" + Active(about, false) + Active("UI Root/Pages/SettingsPage", true) +
        "key back\nwait 0.8\n" + Active("UI Root/Pages/SettingsPage", false) + "quit\n";
    ASSERT_EQ(Run("", script), 0) << ReadFile(output);

    const json top = json::parse(ReadFile(folder / "top.json"));
    const json scrolled = json::parse(ReadFile(folder / "scrolled.json"));
    // Both licences are there in full, the CC BY-SA legal code's last paragraph and the MIT notice.
    bool legalCode = false, mit = false;
    for (const json& node : top["nodes"]) {
        if (node["name"] != "Paragraph") continue;
        const std::string text = node.value("text", "");
        legalCode = legalCode || text == "Creative Commons may be contacted at creativecommons.org.";
        mit = mit || text.starts_with("Permission is hereby granted, free of charge");
    }
    EXPECT_TRUE(legalCode);
    EXPECT_TRUE(mit);
    // The drag moved the text up, within its clip.
    const json& before = DumpEntry(top, licence + "/Paragraph[0]");
    const json& after = DumpEntry(scrolled, licence + "/Paragraph[0]");
    EXPECT_GT(after["rect"]["y"].get<double>(), before["rect"]["y"].get<double>() + 200);
    EXPECT_TRUE(after.contains("clip"));
}

}  // namespace
}  // namespace apptest
