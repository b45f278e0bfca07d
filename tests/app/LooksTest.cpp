// The looks in the settings, end to end on the real binary, headless: the colour-safe tiles, told apart
// in grey, and the dark theme, switched at once, kept for the next start and readable on every page.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"
#include "ui/Theme.h"

namespace apptest {
namespace {

constexpr const char* kRows = "UI Root/Pages/SettingsPage/card/rows/";
constexpr const char* kToSettings = "wait 0.6\ntap-node \"UI Root/Pages/HomePage/settings_btn\"\nwait 0.8\n";
// The looks' switches are among the last rows, in sight once the rows are scrolled to their end.
constexpr const char* kToTheEnd = "drag 0 -300 0 300 12\nwait 1\n";

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}
std::string Shot(const std::filesystem::path& folder, const std::string& name) {
    return "screenshot " + Quoted(folder / (name + ".png")) + "\ndump " + Quoted(folder / (name + ".json")) +
           "\n";
}
std::string TapSwitch(const std::string& row) {
    return "tap-node \"" + std::string(kRows) + row + "\"\nwait 0.3\n";
}
std::string ExpectOn(const std::string& row, bool on) {
    return "expect-active \"" + std::string(kRows) + row + "/checkmark\" " + (on ? "1" : "0") + "\n";
}

struct Player {
    engine::TemporaryFolder folder;
    std::filesystem::path data = folder / "data";
    std::filesystem::path output = folder / "output.txt";
    int seed = 5;

    // The game on this data folder with `arguments`, playing `script`; its exit code.
    int Play(const std::string& name, const std::string& script, const std::string& arguments = "") {
        return RunTallyfern("--headless --fixed-dt 0.0166667 --seed " + std::to_string(seed) +
                                " --data-dir '" + data.string() + "' " + arguments + " --script '" +
                                folder.WriteFile(name + ".txt", script).string() + "'",
                            output);
    }
    nlohmann::json Dump(const std::string& name) const {
        return nlohmann::json::parse(ReadFile(folder / (name + ".json")));
    }
    Picture Shot(const std::string& name) const {
        std::optional<Picture> picture = LoadPng(folder / (name + ".png"));
        EXPECT_TRUE(picture) << name;
        return picture.value_or(Picture{});
    }
    int Pref(const std::string& key) const {
        engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
        const int value = engine::Prefs().GetInt(key, -1);
        engine::InstallPrefs(nullptr);
        return value;
    }
};

Box ScreenBox(const nlohmann::json& node) {
    const nlohmann::json& rect = node["screenRect"];
    return {static_cast<int>(rect["x"].get<double>()), static_cast<int>(rect["y"].get<double>()),
            static_cast<int>(rect["width"].get<double>()), static_cast<int>(rect["height"].get<double>())};
}

double Grey(Rgb c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// A box's picture in grey, as the means of a 4 × 4 grid of its parts: the same state at another size or
// with another character gives about the same figures.
std::array<double, 16> GreyGrid(const Picture& picture, const Box& box) {
    std::array<double, 16> grid{};
    for (int part = 0; part < 16; ++part) {
        const int x0 = box.x + box.width * (part % 4) / 4, x1 = box.x + box.width * (part % 4 + 1) / 4;
        const int y0 = box.y + box.height * (part / 4) / 4, y1 = box.y + box.height * (part / 4 + 1) / 4;
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += Grey(picture.At(x, y));
        grid[static_cast<std::size_t>(part)] = sum / std::max(1, (x1 - x0) * (y1 - y0));
    }
    return grid;
}

double MeanDifference(const std::array<double, 16>& a, const std::array<double, 16>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

engine::Color FromHex(const std::string& hex) {
    const auto byte = [&hex](int at) {
        return std::stoi(hex.substr(static_cast<std::size_t>(at), 2), nullptr, 16);
    };
    return engine::Color::FromBytes(byte(0), byte(2), byte(4));
}

// The colour behind a box's text: the mean of the commonest colour, counted in coarse bins, of a band
// just outside the box (inside, bold strokes can outnumber the ground).
engine::Color Ground(const Picture& picture, const Box& box) {
    constexpr int kBand = 6;
    std::map<std::tuple<int, int, int>, std::array<long, 4>> bins;
    for (int y = std::max(0, box.y - kBand); y < std::min(picture.height, box.y + box.height + kBand); ++y)
        for (int x = std::max(0, box.x - kBand); x < std::min(picture.width, box.x + box.width + kBand);
             ++x) {
            if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) continue;
            const Rgb c = picture.At(x, y);
            auto& bin = bins[{c.r / 16, c.g / 16, c.b / 16}];
            bin[0] += c.r, bin[1] += c.g, bin[2] += c.b, ++bin[3];
        }
    if (bins.empty()) return {};
    const auto& bin = std::max_element(bins.begin(), bins.end(), [](const auto& a, const auto& b) {
                          return a.second[3] < b.second[3];
                      })->second;
    return engine::Color::FromBytes(static_cast<int>(bin[0] / bin[3]), static_cast<int>(bin[1] / bin[3]),
                                    static_cast<int>(bin[2] / bin[3]));
}

// The labels below `prefix` that a player reads on this screen (shown, opaque, on the screen and inside
// their clip) whose colour stands out from the colour behind them less than text of their size needs:
// 4.5:1, or 3:1 for large text (a line 48 units tall or more, about 34-unit type). A page with no label to
// read fails too: the script did not reach it.
std::vector<std::string> FaintLabels(const nlohmann::json& dump, const Picture& picture,
                                     const std::string& prefix) {
    std::vector<std::string> faint;
    int read = 0;
    const Box screen{0, 0, picture.width, picture.height};
    for (const nlohmann::json& node : dump["nodes"]) {
        const std::string path = node["path"];
        if (path.rfind(prefix, 0) != 0 || !node["active"].get<bool>() || !node.contains("text") ||
            node["text"].get<std::string>().empty() || node["alpha"].get<double>() < 0.99)
            continue;
        const Box box = ScreenBox(node);
        if (box.Area() == 0 || box.Intersect(screen).Area() != box.Area()) continue;
        if (node.contains("clip")) {
            const nlohmann::json &rect = node["rect"], &clip = node["clip"];
            if (rect["y"].get<double>() < clip["y"].get<double>() ||
                rect["y"].get<double>() + rect["height"].get<double>() >
                    clip["y"].get<double>() + clip["height"].get<double>())
                continue;
        }
        ++read;
        const double contrast = theme::Contrast(FromHex(node["color"]), Ground(picture, box));
        const double needed = node["rect"]["height"].get<double>() >= 48 ? 3.0 : 4.5;
        if (contrast < needed)
            faint.push_back(path + " \"" + node["text"].get<std::string>() + "\" " +
                            std::to_string(contrast));
    }
    if (read == 0) faint.push_back("no label to read below " + prefix);
    return faint;
}

// The fewest arrow keys that bring the focus from `from` to `to` over the live cells, found tiles stepped
// over as the board does; `from` -1 is the ring not shown yet, which the first key puts on the first live
// cell.
std::string FocusKeys(int from, int to, const std::set<int>& live, int columns, int cells) {
    struct Step {
        int dx, dy;
        const char* key;
    };
    constexpr std::array<Step, 4> kSteps = {
        {{1, 0, "key right\n"}, {-1, 0, "key left\n"}, {0, 1, "key down\n"}, {0, -1, "key up\n"}}};
    std::string prefix;
    if (from < 0) {
        from = *live.begin();
        prefix = "key down\n";
    }
    std::map<int, std::string> keys{{from, ""}};
    std::queue<int> open;
    open.push(from);
    while (!open.empty()) {
        const int at = open.front();
        open.pop();
        if (at == to) return prefix + keys[at];
        for (const Step& step : kSteps) {
            int x = at % columns + step.dx, y = at / columns + step.dy;
            for (; x >= 0 && x < columns && y >= 0 && y * columns + x < cells; x += step.dx, y += step.dy)
                if (live.count(y * columns + x)) break;
            const int next = y * columns + x;
            if (x < 0 || x >= columns || y < 0 || next >= cells || keys.count(next)) continue;
            keys[next] = keys[at] + step.key;
            open.push(next);
        }
    }
    ADD_FAILURE() << "no keys lead from cell " << from << " to " << to;
    return prefix;
}

// With the colour-safe look on, a board showing every state at once (hinted, found and flying, entered,
// focused, plain) still tells each from the others in grey; the switch is kept for the next start.
TEST(Looks, ColourSafeTileStatesStayApartInGrey) {
    Player run;
    ASSERT_EQ(run.Play("on", kToSettings + ExpectOn("colour_safe_btn", false) + kToTheEnd +
                                 TapSwitch("colour_safe_btn") + ExpectOn("colour_safe_btn", true) + "quit\n"),
              0)
        << ReadFile(run.output);
    ASSERT_EQ(run.Play("kept", kToSettings + ExpectOn("colour_safe_btn", true) + "quit\n"), 0)
        << ReadFile(run.output);
    EXPECT_EQ(run.Pref("ColourSafe"), 1);

    constexpr int kColumns = 5, kCells = 25;
    const std::string board = "--demo challenge --category 动物 --size 5x5";
    ASSERT_EQ(run.Play("read", "wait 0.1\nquit\n", board), 0) << ReadFile(run.output);
    const std::optional<LoggedRound> round = ReadRound(ReadFile(run.data / "tallyfern.log"), kColumns);
    ASSERT_TRUE(round);
    const std::vector<std::vector<int>> words = WordCells(*round);
    ASSERT_GE(words.size(), 3u);
    // The hint lights the first word; the second is found; the third's first two tiles are entered from
    // the keyboard, and the ring goes on to a plain tile.
    const std::vector<int>& found = words[1];
    const std::vector<int>& entered = words[2];
    std::set<int> live, taken(words[0].begin(), words[0].end());
    taken.insert(found.begin(), found.end());
    taken.insert(entered.begin(), entered.begin() + 2);
    for (int cell = 0; cell < kCells; ++cell)
        if (std::find(found.begin(), found.end(), cell) == found.end()) live.insert(cell);
    const auto plain =
        std::find_if(live.begin(), live.end(), [&taken](int cell) { return !taken.count(cell); });
    ASSERT_NE(plain, live.end());
    const auto other =
        std::find_if(std::next(plain), live.end(), [&taken](int cell) { return !taken.count(cell); });
    ASSERT_NE(other, live.end());

    std::string script =
        "wait 1.2\ntap-node \"UI Root/Pages/GamePage/hint_btn\"\nwait 0.6\n"
        "tap-node \"UI Root/Pages/UseGoldWin/card/ok\"\nwait 0.8\n" +
        DragLine(found) + "wait 0.3\n";
    script += FocusKeys(-1, entered[0], live, kColumns, kCells) + "key space\n" +
              FocusKeys(entered[0], entered[1], live, kColumns, kCells) + "key space\n" +
              FocusKeys(entered[1], *other, live, kColumns, kCells) + Shot(run.folder.Path(), "states") +
              "quit\n";
    ASSERT_EQ(run.Play("states", script, board), 0) << script << ReadFile(run.output);

    const nlohmann::json dump = run.Dump("states");
    const Picture picture = run.Shot("states");
    const auto tile = [](int cell, const std::string& layer) {
        return std::string(kTile) + "[" + std::to_string(cell) + "]/" + layer;
    };
    // Which tiles the hint lit, from what is drawn: its glow shows on them.
    int hinted = -1;
    for (const int cell : live)
        if (!taken.count(cell) || std::count(words[0].begin(), words[0].end(), cell))
            if (DumpEntry(dump, tile(cell, "bg_tip"))["alpha"].get<double>() > 0.5) hinted = cell;
    ASSERT_NE(hinted, -1) << "no hinted tile";
    ASSERT_FALSE(std::count(entered.begin(), entered.begin() + 2, hinted));
    ASSERT_NE(hinted, *other);
    ASSERT_NE(hinted, *plain);

    EXPECT_EQ(DumpEntry(dump, tile(entered[1], "bg3"))["sprite"], "tile_bg3_safe");
    EXPECT_EQ(DumpEntry(dump, tile(hinted, "bg_tip"))["sprite"], "tile_tip_safe");
    EXPECT_EQ(DumpEntry(dump, tile(found[0], "bg3"))["sprite"], "tile_found_safe");
    const nlohmann::json& ring = DumpEntry(dump, "UI Root/Pages/GamePage/wordSpace/focus_ring");
    EXPECT_EQ(ring["sprite"], "tile_focus_safe");

    const std::map<std::string, Box> boxes = {
        {"plain", ScreenBox(DumpEntry(dump, tile(*plain, "bg")))},
        {"entered", ScreenBox(DumpEntry(dump, tile(entered[0], "bg")))},
        {"hinted", ScreenBox(DumpEntry(dump, tile(hinted, "bg")))},
        {"found", ScreenBox(DumpEntry(dump, tile(found[0], "bg")))},
        {"focused", ScreenBox(ring)},
    };
    // The mean grey difference over the tile's parts; the plain look's entered and hinted tiles, or its found
    // and plain ones, differ by about 10.
    constexpr double kApart = 12;
    for (auto a = boxes.begin(); a != boxes.end(); ++a)
        for (auto b = std::next(a); b != boxes.end(); ++b) {
            const double difference =
                MeanDifference(GreyGrid(picture, a->second), GreyGrid(picture, b->second));
            EXPECT_GT(difference, kApart) << a->first << " and " << b->first << " look alike in grey";
        }
}

// The switch re-themes the open dialog and the page under it at once, is kept for the next start, and
// switches back.
TEST(Looks, DarkThemeSwitchesAtOnceAndIsKeptForTheNextStart) {
    Player run;
    const std::string frame = "UI Root/Pages/SettingsPage/card/frame";
    const std::string caption = std::string(kRows) + "sound_btn/caption";
    ASSERT_EQ(run.Play("on", kToSettings + Shot(run.folder.Path(), "light") + kToTheEnd +
                                 TapSwitch("dark_theme_btn") + ExpectOn("dark_theme_btn", true) +
                                 Shot(run.folder.Path(), "dark") + "key back\nwait 0.8\n" +
                                 Shot(run.folder.Path(), "home") + "quit\n"),
              0)
        << ReadFile(run.output);
    EXPECT_EQ(run.Pref("DarkTheme"), 1);
    // The card's face, beside its title.
    const auto face = [&run, &frame](const std::string& shot) {
        const Box box = ScreenBox(DumpEntry(run.Dump(shot), frame));
        return Grey(run.Shot(shot).Around(box.x + 60, box.y + 70));
    };
    EXPECT_EQ(DumpEntry(run.Dump("light"), frame)["sprite"], "dialog");
    EXPECT_GT(face("light"), 200);
    EXPECT_EQ(DumpEntry(run.Dump("dark"), frame)["sprite"], "dialog_dark");
    EXPECT_LT(face("dark"), 60);
    EXPECT_EQ(DumpEntry(run.Dump("dark"), caption)["color"], "E3ECF1");
    EXPECT_EQ(FaintLabels(run.Dump("dark"), run.Shot("dark"), "UI Root/Pages/SettingsPage/"),
              std::vector<std::string>{});
    EXPECT_EQ(DumpEntry(run.Dump("home"), "UI Root/Frame/blue")["sprite"], "frame_blue_dark")
        << "the page behind the dialog is still light";

    ASSERT_EQ(run.Play("again", kToSettings + ExpectOn("dark_theme_btn", true) +
                                    Shot(run.folder.Path(), "again") + kToTheEnd +
                                    TapSwitch("dark_theme_btn") + Shot(run.folder.Path(), "off") + "quit\n"),
              0)
        << ReadFile(run.output);
    EXPECT_EQ(DumpEntry(run.Dump("again"), frame)["sprite"], "dialog_dark");
    EXPECT_EQ(DumpEntry(run.Dump("off"), frame)["sprite"], "dialog");
    EXPECT_GT(face("off"), 200);
    EXPECT_EQ(run.Pref("DarkTheme"), 0);
}

// Every page and dialog in the dark theme: each label a player reads stands out from what is behind it.
TEST(Looks, EveryPageReadsInTheDarkTheme) {
    Player run;
    const std::filesystem::path shots = run.folder.Path();
    std::vector<std::pair<std::string, std::string>> checked;  // picture, the page's path
    const auto shot = [&](const std::string& name, const std::string& page) {
        checked.emplace_back(name, "UI Root/Pages/" + page + "/");
        return Shot(shots, name);
    };
    const auto tap = [](const std::string& path, double wait) {
        return "tap-node \"UI Root/Pages/" + path + "\"\nwait " + std::to_string(wait) + "\n";
    };
    std::string pages = std::string(kToSettings) + kToTheEnd + TapSwitch("dark_theme_btn") +
                        shot("settings-end", "SettingsPage") + tap("SettingsPage/card/rows/about_btn", 0.8) +
                        shot("about", "AboutPage") + "key back\nwait 0.8\ndrag 0 300 0 -300 12\nwait 1\n" +
                        shot("settings", "SettingsPage") + "key back\nwait 0.8\n" + shot("home", "HomePage");
    pages += tap("HomePage/stats_btn", 1.2) + shot("stats", "StatsPage") + "key back\nwait 1.2\n";
    pages += tap("HomePage/daily_btn", 1.2) + shot("daily", "DailyPage") + "key back\nwait 1.2\n";
    pages += tap("HomePage/challenge_btn", 1.4) + shot("categories", "ChallengeView") +
             tap("ChallengeView/list/scrollview/ChallengeCategoryCell[0]", 1.4) +
             shot("sizes", "ChallengeLevelView") + "key back\nwait 1.2\nkey back\nwait 1.2\n";
    pages += tap("HomePage/play_btn", 1.4) + shot("stages", "StageView") +
             tap("StageView/scrollview/StageCell[0]/level_cells/LevelCell[1]/btn_self", 1.2) +
             shot("levels", "LevelView") + "quit\n";
    ASSERT_EQ(run.Play("pages", pages), 0) << pages << ReadFile(run.output);

    // A round: a misplaced spelling's alert, the found words, a word's card, the spend dialog.
    // The first seed whose board has a word that can be spelt on the wrong cells.
    constexpr int kColumns = 6;
    const std::string board = "--demo challenge --category 动物 --size 6x6";
    std::optional<LoggedRound> round;
    std::optional<Misplaced> misplaced;
    for (run.seed = 1; run.seed <= 20; ++run.seed) {
        ASSERT_EQ(run.Play("read", "wait 0.1\nquit\n", board), 0) << ReadFile(run.output);
        round = ReadRound(ReadFile(run.data / "tallyfern.log"), kColumns);
        ASSERT_TRUE(round);
        misplaced = FindMisplacedSpelling(*round);
        if (misplaced) break;
    }
    ASSERT_TRUE(misplaced) << "no seed up to 20 lays a board with a word to spell on the wrong cells";
    std::string play = "wait 1.2\n";
    play += DragLine(misplaced->cells) + "wait 0.8\n" + shot("alert", "Alert") + tap("Alert/card/ok", 0.8);
    const std::vector<std::vector<int>> words = WordCells(*round);
    play += DragLine(words[0]) + "wait 2\n" + shot("game", "GamePage") + tap("GamePage/hint_btn", 0.8) +
            shot("spend", "UseGoldWin") + "key back\nwait 0.8\n" + tap("GamePage/found_words", 0.8) +
            shot("found-words", "FoundWordsPage") + tap("FoundWordsPage/card/words/word", 0.8) +
            shot("word-card", "WordCard") + "key back\nwait 0.6\nkey back\nwait 0.6\n";
    ASSERT_EQ(run.Play("round", play + "quit\n", board), 0) << play << ReadFile(run.output);

    // A main-mode level ends on the completion page.
    const std::string level = "--demo game --stage 1 --group 1 --level 2";
    ASSERT_EQ(run.Play("read-level", "wait 0.1\nquit\n", level), 0) << ReadFile(run.output);
    const std::optional<LoggedRound> finished = ReadRound(ReadFile(run.data / "tallyfern.log"), 3);
    ASSERT_TRUE(finished);
    const std::string end =
        "wait 1.2\n" + PlayAllWords(*finished) + "wait 0.5\n" + shot("complete", "CompletePage") + "quit\n";
    ASSERT_EQ(run.Play("level", end, level), 0) << end << ReadFile(run.output);

    for (const auto& [name, page] : checked) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FaintLabels(run.Dump(name), run.Shot(name), page), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace apptest
