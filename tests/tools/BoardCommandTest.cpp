// The board command prints only boards the game would play: it runs the game's own round check and plays
// the board through, and says why when the game refuses one. Each case runs the real tool on a small set
// of assets holding one fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/TemporaryFolder.h"

namespace {

constexpr const char* kStageHeader =
    "id,levels_add_star,game_num,lock_star,category,grid\n"
    "编号,星级,关卡数,解锁,分类,棋盘\n"
    "int,List<int>,int,int,List<string>,List<int>\n";
constexpr const char* kLevelHeader = "id,catagory_index,words\n编号,分类,答案\nstring,int,List<string>\n";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first map line the game ships for 7x6, with the line end a Windows editor writes.
std::string WindowsMapLine() {
    std::ifstream maps(std::string(TALLYFERN_ASSETS_DIR) + "/Map/7_6.txt");
    std::string line;
    std::getline(maps, line);
    return line + "\r\n";
}

TEST(BoardCommandTest, ABoardTheGameRefusesIsNotPrintedAndTheReasonIsGiven) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"a map file with Windows line ends",
         {{"Config/stage.csv", std::string(kStageHeader) + "1,1,1,0,成语,7|6\n"},
          {"Config/level.csv", std::string(kLevelHeader) + "1_1,0,一心一意|三心二意\n"},
          {"Map/7_6.txt", WindowsMapLine()}},
         "--stage 1 --group 0 --level 0 --seed 1",
         "the game refuses this board: the board has 43 cells, not 7x6"},
        {"a word list with a doubled space inside a word",
         {{"Config/challenge.csv", "id,tag\n编号,挑战分类\nint,string\n1,水果\n"},
          {"category_words_all.txt", "水果:苹果,葡萄,西瓜,香  蕉,桃\n"}},
         "--challenge 水果 --size 3x3 --seed 1",
         "the game refuses this board: the answer has an empty word"},
        {"a stage whose board is too small for a level",
         {{"Config/stage.csv", std::string(kStageHeader) + "1,1,1,0,水果,2|2\n"},
          {"Config/level.csv", std::string(kLevelHeader) + "1_1,0,苹果|哈密瓜\n"}},
         "--stage 1 --group 0 --level 0",
         "'苹果 哈密瓜' cannot be laid on 2x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::TemporaryFolder folder;
        folder.WriteFile("assets/Config/configuration.csv",
                         Read(std::string(TALLYFERN_ASSETS_DIR) + "/Config/configuration.csv"));
        for (const auto& [name, text] : c.files) folder.WriteFile("assets/" + name, text);
        const std::string command = std::string("'") + TALLYFERN_TOOL + "' board --assets '" +
                                    (folder / "assets").string() + "' " + c.arguments + " >'" +
                                    (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() +
                                    "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command;
        EXPECT_EQ(Read(folder / "out.txt"), "") << "nothing is printed as a board";
        EXPECT_NE(Read(folder / "err.txt").find(c.reason), std::string::npos) << Read(folder / "err.txt");
    }
}

}  // namespace
