// What a new player meets on the pages around a round, end to end on the real binary, headless: where the
// coin toast shows, the level list coming back, the empty cells of a wide board, and the desktop's answers
// to the share and shop buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

namespace apptest {
namespace {

using nlohmann::json;

constexpr const char* kGame = "UI Root/Pages/GamePage";
constexpr const char* kToast = "UI Root/Toast/bg/label";
// The 8x8 board of 颜色 that seed 1 lays: its cell 7, top right, is empty, with 银 left of it.
constexpr const char* kWideBoard = "--demo challenge --category 动物 --size 8x8 --seed 16";

std::string Tap(const std::string& path, double waitAfter) {
    return "tap-node \"" + path + "\"\nwait " + std::to_string(waitAfter) + "\n";
}

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

Rect DesignRect(const json& node) {
    const json& r = node.value("rect", json::object());
    return {r.value("x", 0.0), r.value("y", 0.0), r.value("width", 0.0), r.value("height", 0.0)};
}

Box PixelBox(const json& node) {
    const json& r = node.value("screenRect", json::object());
    return {static_cast<int>(r.value("x", 0.0)), static_cast<int>(r.value("y", 0.0)),
            static_cast<int>(r.value("width", 0.0)), static_cast<int>(r.value("height", 0.0))};
}

struct PlayPageTest : testing::Test {
    engine::TemporaryFolder folder;
    std::filesystem::path output = folder / "output.txt";

    std::string At(const std::string& name) const { return "\"" + (folder / name).string() + "\""; }
    int Run(const std::string& arguments, const std::string& script, const std::string& launcher = "") {
        const auto file = folder.WriteFile("script.txt", script + "quit\n");
        return RunTallyfern("--headless --fixed-dt 0.0166667 --data-dir '" + (folder / "data").string() +
                                "' " + arguments + " --script '" + file.string() + "'",
                            output, launcher);
    }
    json Dump(const std::string& name) const { return json::parse(ReadFile(folder / name)); }
};

// The toast of a watched advert covers neither the title nor the board's top row: both look as before.
TEST_F(PlayPageTest, TheCoinToastOfAWatchedAdvertCoversNeitherTheTitleNorTheTiles) {
    // A 3x3 challenge board: the main mode's first levels would have the tutorial's hand moving over it.
    const std::string script =
        "wait 0.6\n" + Tap("UI Root/Pages/HomePage/challenge_btn", 1.5) +
        Tap("UI Root/Pages/ChallengeView/list/scrollview/ChallengeCategoryCell[0]", 1.5) +
        Tap("UI Root/Pages/ChallengeLevelView/list/scrollview/ChallengeLevelCell[1]", 2.0) + "screenshot " +
        At("before.png") + "\n" + Tap(std::string(kGame) + "/ads_btn", 5.6) +
        Tap("UI Root/TestAdvert/card/close_btn", 0.6) +
        "expect-active \"UI Root/Frame/Award/got\" 1\nexpect-text \"UI Root/Frame/Award/got/num\" "
        "\"10\"\ndump " +
        At("toast.json") + "\nscreenshot " + At("toast.png") + "\n";
    ASSERT_EQ(Run("--seed 3", script), 0) << script << ReadFile(output);
    const json dump = Dump("toast.json");
    const Rect toast = DesignRect(DumpEntry(dump, "UI Root/Frame/Award/got"));
    ASSERT_GT(toast.width, 0);
    std::vector<std::string> covered = {std::string(kGame) + "/level_txt"};
    for (int column = 0; column < 3; ++column)
        covered.push_back(std::string(kTile) + "[" + std::to_string(column) + "]/bg0");
    const auto before = LoadPng(folder / "before.png"), during = LoadPng(folder / "toast.png");
    ASSERT_TRUE(before && during);
    for (const std::string& path : covered) {
        const json& node = DumpEntry(dump, path);
        EXPECT_FALSE(toast.Overlaps(DesignRect(node))) << path;
        const Box box = PixelBox(node);
        EXPECT_NEAR(InkShare(*before, box), InkShare(*during, box), 0.02) << path << " looks as it did";
    }
}

// Back from a round, the level list is at rest: its first row where it was, under the title, not clipped.
TEST_F(PlayPageTest, TheLevelListComesBackFromARoundAtRest) {
    const std::string row = "UI Root/Pages/LevelView/scrollview/SubLevelCell[0]/btn_self";
    const std::string script =
        "wait 0.5\n" + Tap("UI Root/Pages/HomePage/play_btn", 1.5) +
        Tap("UI Root/Pages/StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self", 1.5) +
        "dump " + At("list.json") + "\n" +
        Tap("UI Root/Pages/LevelView/scrollview/SubLevelCell[1]/btn_self", 2.0) +
        Tap(std::string(kGame) + "/back_btn", 2.0) + "dump " + At("back.json") + "\n";
    ASSERT_EQ(Run("--seed 4", script), 0) << script << ReadFile(output);
    const json list = Dump("list.json"), after = Dump("back.json");
    const json& first = DumpEntry(list, row);
    const json& back = DumpEntry(after, row);
    EXPECT_DOUBLE_EQ(DesignRect(back).y, DesignRect(first).y);
    const Rect clip{back["clip"].value("x", 0.0), back["clip"].value("y", 0.0),
                    back["clip"].value("width", 0.0), back["clip"].value("height", 0.0)};
    EXPECT_LE(DesignRect(back).y + DesignRect(back).height, clip.y + clip.height)
        << "the first row is not cut";
}

// An empty cell is an empty slot: no face, no character, dim where a tile is cream; a press on it enters
// nothing, and a drag from its neighbour over it enters only the neighbour.
TEST_F(PlayPageTest, AnEmptyCellOfAWideBoardIsAnEmptySlotThatTakesNoInput) {
    const std::string empty = std::string(kTile) + "[7]", neighbour = std::string(kTile) + "[6]";
    ASSERT_EQ(
        Run(kWideBoard, "wait 1.5\ndump " + At("board.json") + "\nscreenshot " + At("board.png") + "\n"), 0)
        << ReadFile(output);
    const auto round = ReadRound(ReadFile(folder / "data" / "tallyfern.log"), 8);
    ASSERT_TRUE(round);
    ASSERT_EQ(round->board[7], U' ') << "the board this test was written for";
    const json dump = Dump("board.json");
    EXPECT_FALSE(DumpEntry(dump, empty + "/bg")["active"].get<bool>());
    EXPECT_FALSE(DumpEntry(dump, empty + "/label")["active"].get<bool>());
    EXPECT_TRUE(DumpEntry(dump, neighbour + "/bg")["active"].get<bool>());
    const auto picture = LoadPng(folder / "board.png");
    ASSERT_TRUE(picture);
    // Beside the character: a fifth in from the left, two thirds down.
    const auto face = [&](const std::string& path) {
        const Box box = PixelBox(DumpEntry(dump, path + "/bg0"));
        return picture->Around(box.x + box.width / 5, box.y + box.height * 2 / 3, 2);
    };
    const Rgb slot = face(empty), tile = face(neighbour);
    EXPECT_GT(tile.r, 200) << "a cream tile";
    EXPECT_LT(slot.r, 120) << "a dim slot: " << slot.r << "," << slot.g << "," << slot.b;

    const auto centre = [&](const std::string& path) {
        const Rect r = DesignRect(DumpEntry(dump, path + "/bg0"));
        return std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
    };
    const std::string selected = "\"" + std::string(kGame) + "/selected_txt\"";
    const std::string script = "wait 1.5\npress " + centre(empty) + "\nwait 0.1\nexpect-active " + selected +
                               " 0\nrelease\nwait 0.3\npress " + centre(neighbour) + "\nmove " +
                               centre(empty) + "\nwait 0.1\nexpect-text " + selected +
                               " 猁\nrelease\nwait 0.3\n";
    ASSERT_EQ(Run(kWideBoard, script), 0) << script << ReadFile(output);
}

// The greyed shop button answers a tap; the share sheet's buttons copy the link, or save the screenshot in
// the pictures folder and say where.
TEST_F(PlayPageTest, OnTheDesktopTheShopAndTheShareButtonsEachAnswerATap) {
    const std::string home = "UI Root/Pages/HomePage";
    std::string script = "wait 0.5\n" + Tap(home + "/shop_btn", 0.4) + "expect-text \"" + kToast +
                         "\" \"商店即将开放\"\nscreenshot " + At("shop.png") + "\ndump " + At("shop.json") +
                         "\nwait 2.5\nexpect-active \"UI Root/Toast\" 0\n" + Tap(home + "/share_btn", 0.8) +
                         Tap("UI Root/Pages/SharePage/friends_btn", 0.4) + "expect-text \"" + kToast +
                         "\" \"链接已复制\"\nexpect-active \"UI Root/Pages/SharePage\" 0\n";
    const auto pictures = folder / "home" / "Bilder";
    const std::string launcher =
        "env HOME='" + (folder / "home").string() + "' XDG_PICTURES_DIR='" + pictures.string() + "'";
    ASSERT_EQ(Run("", script, launcher), 0) << script << ReadFile(output);
    EXPECT_NE(ReadFile(folder / "data" / "tallyfern.log").find("https://"), std::string::npos)
        << "the log names the link put on the clipboard";
    const auto shop = LoadPng(folder / "shop.png");
    ASSERT_TRUE(shop);
    EXPECT_GT(InkShare(*shop, PixelBox(DumpEntry(Dump("shop.json"), kToast))), 0.05) << "the toast is drawn";

    script = "wait 1.5\n" + Tap(std::string(kGame) + "/share_btn", 0.8) +
             Tap("UI Root/Pages/SharePage/circles_btn", 0.4) + "expect-text \"" + kToast +
             "\" \"截图已保存到 " + pictures.string() + "\"\nexpect-active \"UI Root/Pages/SharePage\" 0\n";
    ASSERT_EQ(Run(kWideBoard, script, launcher), 0) << script << ReadFile(output);
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    const auto picture = LoadPng(saved[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 1280);
    // The game as it stands, without the sheet: below the board, the game's dark ground, not the sheet.
    EXPECT_LT(picture->Around(100, 1000, 4).r, 100);
}

}  // namespace
}  // namespace apptest
