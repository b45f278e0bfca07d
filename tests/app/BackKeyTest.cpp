// The back key on every page and dialog, end to end on the real binary, headless: each case opens a page
// or a dialog (normally, by a double tap, after an alert, or with the key pressed during the transition),
// presses Esc once and checks that exactly one step back happened.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

constexpr const char* kPages = "UI Root/Pages/";
constexpr int kBoardColumns = 6;

std::string Page(const std::string& name) {
    return kPages + name;
}
std::string Tap(const std::string& path, double waitAfter = 0) {
    std::string line = "tap-node \"" + std::string(kPages) + path + "\"\n";
    return waitAfter > 0 ? line + "wait " + std::to_string(waitAfter) + "\n" : line;
}
std::string Shown(const std::string& page, bool shown) {
    return "expect-active \"" + Page(page) + "\" " + (shown ? "1" : "0") + "\n";
}
// The page shown and the one it came from not.
std::string At(const std::string& page, const std::string& notAt) {
    return Shown(page, true) + Shown(notAt, false);
}

const std::string kToStages = "wait 0.5\n" + Tap("HomePage/play_btn", 1.5);
const std::string kToLevels =
    kToStages + Tap("StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self", 1.5);
const std::string kToCategories = "wait 0.5\n" + Tap("HomePage/challenge_btn", 1.5);
const std::string kToSizes =
    kToCategories + Tap("ChallengeView/list/scrollview/ChallengeCategoryCell[0]", 1.5);
// The 6x6 board of the first category.
const std::string kSixBySix = "ChallengeLevelView/list/scrollview/ChallengeLevelCell[7]";
const std::string kToGame = kToSizes + Tap(kSixBySix, 2.0);

// A seed whose 6x6 board of the first category lets an answer be spelled through other cells, with the
// drag that does it: the re-select alert's board.
struct AlertBoard {
    int seed = 0;
    std::string drag;
};

struct BackKeyCase {
    const char* name;
    // The script up to the moment Esc is pressed, given the alert board when the case needs one.
    std::function<std::string(const AlertBoard&)> before;
    // Checked after the one press (and the transition it starts) has played out.
    std::string after;
    bool needsAlertBoard = false;
};

void PrintTo(const BackKeyCase& c, std::ostream* out) {
    *out << c.name;
}

auto Script(std::string script) {
    return [script](const AlertBoard&) { return script; };
}
std::string ReSelectAlert(const AlertBoard& board) {
    return kToGame + board.drag + "wait 0.5\n" + Shown("Alert", true);
}

const BackKeyCase kCases[] = {
    // Full-screen pages: back to the page they were opened from, and no further.
    {"StageList", Script(kToStages), At("HomePage", "StageView")},
    {"StageListByDoubleTap", Script("wait 0.5\n" + Tap("HomePage/play_btn") + Tap("HomePage/play_btn", 1.5)),
     At("HomePage", "StageView")},
    {"StageListWhileItArrives", Script("wait 0.5\n" + Tap("HomePage/play_btn", 0.2)),
     At("HomePage", "StageView")},
    {"LevelList", Script(kToLevels), At("StageView", "LevelView") + Shown("HomePage", false)},
    {"LevelListByDoubleTap",
     Script(kToStages + Tap("StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self") +
            Tap("StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self", 1.5)),
     At("StageView", "LevelView") + Shown("HomePage", false)},
    {"LevelListWhileItArrives",
     Script(kToStages + Tap("StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self", 0.3)),
     At("StageView", "LevelView") + Shown("HomePage", false)},
    {"StageListWhileComingBackToIt", Script(kToLevels + "key back\nwait 0.2\n"), At("HomePage", "StageView")},
    {"CategoryList", Script(kToCategories), At("HomePage", "ChallengeView")},
    {"Statistics", Script("wait 0.5\n" + Tap("HomePage/stats_btn", 1.5)), At("HomePage", "StatsPage")},
    {"DailyBoard", Script("wait 0.5\n" + Tap("HomePage/daily_btn", 1.5)), At("HomePage", "DailyPage")},
    {"SizeList", Script(kToSizes), At("ChallengeView", "ChallengeLevelView") + Shown("HomePage", false)},
    {"SizeListByDoubleTap",
     Script(kToCategories + Tap("ChallengeView/list/scrollview/ChallengeCategoryCell[0]") +
            Tap("ChallengeView/list/scrollview/ChallengeCategoryCell[0]", 1.5)),
     At("ChallengeView", "ChallengeLevelView") + Shown("HomePage", false)},
    {"GamePage", Script(kToGame), At("ChallengeLevelView", "GamePage") + Shown("ChallengeView", false)},
    {"GamePageWhileItArrives", Script(kToSizes + Tap(kSixBySix, 0.3)),
     At("ChallengeLevelView", "GamePage") + Shown("ChallengeView", false)},

    // Dialogs: closed, the page below them left as it was.
    {"Settings", Script("wait 0.5\n" + Tap("HomePage/settings_btn", 0.5)), At("HomePage", "SettingsPage")},
    {"SettingsWhileItScalesIn", Script("wait 0.5\n" + Tap("HomePage/settings_btn", 0.05)),
     At("HomePage", "SettingsPage")},
    // The second open must not leave the closed dialog on top of the history, where it took every
    // later press: the stage list still goes back home.
    {"SettingsByDoubleTap",
     Script("wait 0.5\n" + Tap("HomePage/settings_btn") + Tap("HomePage/settings_btn", 0.8)),
     At("HomePage", "SettingsPage") + "wait 0.5\n" + Tap("HomePage/play_btn", 1.5) + "key back\nwait 3\n" +
         At("HomePage", "StageView")},
    {"ShareSheetOnTheHomePage", Script("wait 0.5\n" + Tap("HomePage/share_btn", 0.8)),
     At("HomePage", "SharePage")},
    {"ShareSheetOnTheGamePage", Script(kToGame + Tap("GamePage/share_btn", 0.8)),
     At("GamePage", "SharePage") + Shown("ChallengeLevelView", false)},
    {"SpendDialog", Script(kToGame + Tap("GamePage/hint_btn", 0.5)),
     At("GamePage", "UseGoldWin") + Shown("ChallengeLevelView", false)},
    {"SpendDialogByDoubleTap", Script(kToGame + Tap("GamePage/hint_btn") + Tap("GamePage/hint_btn", 0.5)),
     At("GamePage", "UseGoldWin") + Shown("ChallengeLevelView", false) + "key back\nwait 3\n" +
         At("ChallengeLevelView", "GamePage")},
    {"SpendDialogAfterCancel",
     Script(kToGame + Tap("GamePage/hint_btn", 0.5) + Tap("UseGoldWin/card/cancel", 0.5)),
     At("ChallengeLevelView", "GamePage")},
    {"ReSelectAlert", ReSelectAlert, At("GamePage", "Alert") + Shown("ChallengeLevelView", false), true},
    {"GamePageAfterTheAlert",
     [](const AlertBoard& board) {
         return ReSelectAlert(board) + Tap("Alert/card/ok", 0.5) + Shown("Alert", false);
     },
     At("ChallengeLevelView", "GamePage"), true},
};

class BackKeyTest : public testing::TestWithParam<BackKeyCase> {
protected:
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";
    int runs = 0;

    int Run(int seed, const std::string& script, const std::filesystem::path& data) {
        const auto file = folder.WriteFile("script" + std::to_string(++runs) + ".txt", script);
        return RunTallyfern("--headless --fixed-dt 0.0166667 --seed " + std::to_string(seed) +
                                " --data-dir '" + data.string() + "' --script '" + file.string() + "'",
                            output);
    }

    std::optional<AlertBoard> FindAlertBoard() {
        for (int seed = 1; seed <= 20; ++seed) {
            const auto data = folder / ("peek" + std::to_string(seed));
            if (Run(seed, kToGame + "quit\n", data) != 0) return std::nullopt;
            const auto round = ReadRound(ReadFile(data / "tallyfern.log"), kBoardColumns);
            if (!round) return std::nullopt;
            if (const auto misplaced = FindMisplacedSpelling(*round))
                return AlertBoard{seed, DragLine(misplaced->cells)};
        }
        return std::nullopt;
    }
};

TEST_P(BackKeyTest, OneEscGoesOneStepBack) {
    const BackKeyCase& c = GetParam();
    AlertBoard board{5, ""};
    if (c.needsAlertBoard) {
        const auto found = FindAlertBoard();
        ASSERT_TRUE(found) << "no seed up to 20 lays a board with a misplaced spelling\n" << ReadFile(output);
        board = *found;
    }
    const std::string script = c.before(board) + "key back\nwait 3\n" + c.after + "quit\n";
    EXPECT_EQ(Run(board.seed, script, folder / "data"), 0) << script << ReadFile(output);
}

INSTANTIATE_TEST_SUITE_P(EveryPageAndDialog, BackKeyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BackKeyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace apptest
