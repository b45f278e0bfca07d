/*
 * Gives each content test its own starting state and takes it away afterwards, and supplies
 * helpers that write asset tables and read results back. The constructor points the resources at a
 * temporary folder, so tables written through Asset are the ones the content code loads. The free
 * functions turn a board and its path back into text and pick a backup name out of logged errors.
 */
#include "ContentTest.h"

#include <charconv>

#include "engine/io/Prefs.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Utf8.h"
#include "tests/support/ContentReset.h"

using gametest::ResetContent;

// folder_ already exists when this body runs. The preferences live in memory only, and the fixed
// seed makes random draws repeat from run to run.
ContentTest::ContentTest() {
    ResetContent();
    engine::InstallPrefs(engine::PreferenceStore::InMemory());
    engine::Resources::SetRoot(folder_ / "assets");
    engine::Random::Seed(20240611);
}

// The asset root is let go here, before folder_ is destroyed after this body.
ContentTest::~ContentTest() {
    ResetContent();
    engine::Resources::SetRoot({});
    engine::InstallPrefs(nullptr);
}

void ContentTest::Asset(const std::string& file, std::string_view text) const {
    folder_.WriteFile("assets/" + file, text);
}

void ContentTest::StageTable(const std::vector<std::string>& rows) const {
    // Three header lines come before the rows: column names, descriptions and types. Lists inside
    // a cell are separated by "|", as in "3|3" for a grid.
    std::string text =
        "id,levels_add_star,game_num,lock_star,category,grid\n"
        "编号,星级,关卡数,解锁星,分类,棋盘\n"
        "int,List<int>,int,int,List<string>,List<int>\n";
    for (const std::string& row : rows) text += row + "\n";
    Asset("Config/stage.csv", text);
}

void ContentTest::LevelTable(const std::vector<std::string>& rows) const {
    std::string text = "id,catagory_index,words\n编号,分类,答案\nstring,int,List<string>\n";
    for (const std::string& row : rows) text += row + "\n";
    Asset("Config/level.csv", text);
}

// A key is "column_row". On a board 4 wide, "2_1" picks cell 1 * 4 + 2 = 6, counted from 0.
std::string SpellAlongPath(std::string_view question, const std::vector<std::string>& path, Grid grid) {
    const std::u32string cells = engine::utf8::Decode(question);
    std::u32string spelled;
    for (const std::string& key : path) {
        // from_chars leaves its target alone when it finds no number, so a malformed key keeps -1
        // and becomes "?".
        int column = -1;
        int row = -1;
        const std::size_t underscore = key.find('_');
        const char* end = key.data() + key.size();
        if (underscore != std::string::npos) {
            std::from_chars(key.data(), key.data() + underscore, column);
            std::from_chars(key.data() + underscore + 1, end, row);
        }
        // The last condition covers a question that is shorter than its grid.
        const bool inside = column >= 0 && row >= 0 && column < grid.x && row < grid.y &&
                            static_cast<std::size_t>(row * grid.x + column) < cells.size();
        spelled += inside ? cells[static_cast<std::size_t>(row * grid.x + column)] : U'?';
    }
    return engine::utf8::Encode(spelled);
}

std::string BackupEntryNamedInErrors(const std::vector<std::string>& errorLines) {
    constexpr std::string_view kMarker = "preference entry '";
    for (const std::string& line : errorLines) {
        const std::size_t at = line.find(kMarker);
        if (at == std::string::npos) continue;
        const std::size_t start = at + kMarker.size();
        // If the closing quote is missing, substr stops at the end of the line and gives the rest
        // of it.
        return line.substr(start, line.find('\'', start) - start);
    }
    return "";
}
