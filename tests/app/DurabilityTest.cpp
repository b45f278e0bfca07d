// The store's promise on the real binary: the game SIGKILLed at random moments, and right after it showed
// a change, while a script spends coins and finishes levels; every change it showed is found again at the
// next start, nothing it never made is, and the file checks whole every time. TALLYFERN_KILLS sets the
// number of kills (scripts/soak runs 1,000).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Singleton.h"
#include "content/GameData.h"
#include "content/Level.h"
#include "content/PlayerData.h"
#include "content/PrefsKey.h"
#include "content/Stage.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"
#include "tests/app/RoundLog.h"

extern char** environ;

namespace apptest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kSeed = 7;
constexpr int kFirstLevel = 2;  // the first level has the tutorial
constexpr int kLevels = 4;      // stage 1, group 0, levels 2 to 5 as the title shows them

int Kills() {
    const char* text = std::getenv("TALLYFERN_KILLS");
    return text ? std::max(1, std::atoi(text)) : 50;
}

std::string Level(int level) {
    return "--stage 1 --group 0 --level " + std::to_string(level);
}

// The game, started in the background with its output in a file.
pid_t Start(const std::vector<std::string>& arguments, const fs::path& output) {
    std::vector<std::string> words{TALLYFERN_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// What the store holds, read as the game reads it.
struct Stored {
    int crystal = 0;
    std::vector<bool> finished;  // of the kLevels levels
};

// The lanes read and write through the process's one store, player and asset root.
std::mutex& Singletons() {
    static std::mutex singletons;
    return singletons;
}

Stored ReadStore(const fs::path& data) {
    const std::lock_guard lock(Singletons());
    engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
    PlayerData& player = Singleton<PlayerData>::Instance();
    player.Load();
    Stored stored{player.Crystal(), {}};
    for (int level = 0; level < kLevels; ++level)
        stored.finished.push_back(player.IsLevelFinish(1, 0, kFirstLevel - 1 + level));
    Singleton<PlayerData>::ResetForTests();
    Singleton<GameData>::ResetForTests();
    Data::Stage::ResetForTests();
    Data::Level::ResetForTests();
    engine::InstallPrefs(nullptr);
    return stored;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        result = sqlite3_step(statement) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// The balance a spend dialog dump shows ("持有金币：N"); nullopt for a dump that is missing, cut short by
// the kill, or shows none.
std::optional<int> ShownBalance(const fs::path& dump) {
    const nlohmann::json parsed = nlohmann::json::parse(ReadFile(dump), nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    for (const nlohmann::json& node : parsed["nodes"])
        if (node.value("path", "") == "UI Root/Pages/UseGoldWin/card/own_gold" &&
            node.value("active", false)) {
            const std::string text = node.value("text", "");
            const std::size_t colon = text.find("：");
            if (colon != std::string::npos) return std::atoi(text.c_str() + colon + std::string("：").size());
        }
    return std::nullopt;
}

bool Parses(const fs::path& dump) {
    return nlohmann::json::parse(ReadFile(dump), nullptr, false).is_object();
}

struct LaneResult {
    int killed = 0, spendsShown = 0, finishesShown = 0;
};

// One data folder's run of kills, `seed` choosing their moments.
void PlayLane(unsigned seed, int kills, LaneResult& result) {
    engine::TemporaryFolder folder;
    const fs::path data = folder / "data";
    const fs::path output = folder / "output.txt";

    // Each level's round, as a short run with the seed lays it out, and the script that plays it: one
    // spend (the dialog shows the balance before it), then every word, then the completion page.
    std::vector<std::string> scripts;
    for (int level = 0; level < kLevels; ++level) {
        const std::string arguments = "--headless --fixed-dt 0.0166667 --seed " + std::to_string(kSeed) +
                                      " --data-dir '" + data.string() + "' --demo game " +
                                      Level(kFirstLevel + level) + " --frames 3";
        ASSERT_EQ(RunTallyfern(arguments, output), 0) << ReadFile(output);
        const auto round = ReadRound(ReadFile(data / "tallyfern.log"), 3);
        ASSERT_TRUE(round) << ReadFile(data / "tallyfern.log");
        scripts.push_back(
            "wait 1.2\n"
            "tap-node \"UI Root/Pages/GamePage/hint_btn\"\n"
            "wait 0.4\n"
            "dump " +
            (folder / "spend.json").string() +
            "\n"
            "tap-node \"UI Root/Pages/UseGoldWin/card/ok\"\n"
            "wait 0.4\n" +
            PlayAllWords(*round) +
            "expect-active \"UI Root/Pages/CompletePage\" 1\n"
            "dump " +
            (folder / "done.json").string() +
            "\n"
            "wait 5\n");
    }
    {
        const std::lock_guard lock(Singletons());
        engine::InstallPrefs(engine::PreferenceStore::Open(data / "prefs.db"));
        engine::Prefs().SetString(PrefsKey::PLAYER_DATA, R"({"crystal":100000})");
        engine::InstallPrefs(nullptr);
        engine::Resources::SetRoot(TALLYFERN_ASSETS_DIR);
    }
    // A run left alone plays its script to the end; its length sets the moments of the kills.
    const auto started = std::chrono::steady_clock::now();
    {
        const fs::path script = folder.WriteFile("script.txt", scripts[0]);
        ASSERT_EQ(RunTallyfern("--headless --fixed-dt 0.0166667 --seed " + std::to_string(kSeed) +
                                   " --data-dir '" + data.string() + "' --demo game " + Level(kFirstLevel) +
                                   " --script '" + script.string() + "'",
                               output),
                  0)
            << scripts[0] << ReadFile(output);
        ASSERT_TRUE(Parses(folder / "done.json"));
    }
    const auto runLength =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

    const fs::path spendDump = folder / "spend.json", doneDump = folder / "done.json";
    std::mt19937 random(seed);
    Stored before = ReadStore(data);
    int& killed = result.killed;
    int& spendsShown = result.spendsShown;
    int& finishesShown = result.finishesShown;
    for (int run = 0; killed < kills && run < 2 * kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove(folder / "spend.json");
        fs::remove(folder / "done.json");
        const int level = run % kLevels;
        const fs::path script = folder.WriteFile("script.txt", scripts[static_cast<std::size_t>(level)]);
        const pid_t pid =
            Start({"--headless", "--fixed-dt", "0.0166667", "--seed", std::to_string(kSeed), "--data-dir",
                   data.string(), "--demo", "game", "--stage", "1", "--group", "0", "--level",
                   std::to_string(kFirstLevel + level), "--script", script.string()},
                  output);
        ASSERT_GT(pid, 0);
        // A third of the runs die at a random moment, a third the moment the spend dialog has shown the
        // balance (just before the spend's commit), a third the moment the completion page has been shown
        // (right after the level's commit).
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<long>(
                                                   runLength.count() / 20, runLength.count())(random));
        const fs::path* awaited = run % 3 == 1 ? &spendDump : run % 3 == 2 ? &doneDump : nullptr;
        while (awaited ? !fs::exists(*awaited) && std::chrono::steady_clock::now() < deadline + runLength
                       : std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A run that reached its end before the kill must have ended well; it is no kill.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++killed;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << ReadFile(output);

        ASSERT_EQ(IntegrityCheck(data / "prefs.db"), "ok");
        const Stored after = ReadStore(data);
        const std::optional<int> shown = ShownBalance(folder / "spend.json");
        if (shown) {
            ++spendsShown;
            EXPECT_EQ(*shown, before.crystal) << "the balance shown is the one stored";
            EXPECT_TRUE(after.crystal == *shown || after.crystal == *shown - 10) << after.crystal;
        } else {
            EXPECT_EQ(after.crystal, before.crystal) << "no spend was made";
        }
        const bool done = Parses(folder / "done.json");
        finishesShown += done ? 1 : 0;
        for (std::size_t l = 0; l < kLevels; ++l) {
            // Nothing finished is lost; only the level played can become finished.
            const bool expected =
                before.finished[l] || (l == static_cast<std::size_t>(level) && after.finished[l]);
            EXPECT_EQ(after.finished[l], expected) << "level " << kFirstLevel + static_cast<int>(l);
        }
        if (done) {
            EXPECT_TRUE(after.finished[static_cast<std::size_t>(level)]) << "a completion page shown";
        }
        before = after;
        if (testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(ReadFile(output).find("booted") != std::string::npos) << "the last restart booted";
}

// The kills run in six data folders side by side, each its own copy of the game.
TEST(DurabilityTest, EveryChangeShownBeforeAKillIsFoundAgainAndTheStoreChecksWholeEveryTime) {
    constexpr int kLanes = 6;
    std::vector<LaneResult> results(kLanes);
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back(PlayLane, 2024u + static_cast<unsigned>(lane),
                           (Kills() + kLanes - 1 - lane) / kLanes,
                           std::ref(results[static_cast<std::size_t>(lane)]));
    for (std::thread& lane : lanes) lane.join();
    LaneResult total;
    for (const LaneResult& lane : results) {
        total.killed += lane.killed;
        total.spendsShown += lane.spendsShown;
        total.finishesShown += lane.finishesShown;
    }
    EXPECT_EQ(total.killed, Kills());
    EXPECT_GT(total.spendsShown, 0);
    EXPECT_GT(total.finishesShown, 0);
    std::printf("durability: %d kills, %d spends and %d completions shown and found again\n", total.killed,
                total.spendsShown, total.finishesShown);
}

// A store the game has written, then damaged in one way: the game starts every time, with the damaged file
// set aside, and what can still be read of the progress kept.
TEST(DurabilityTest, EveryKindOfDamagedStoreLetsTheGameStartAndIsKeptAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool setAside;         // the damaged file moved aside
        bool progressKept;     // the coins read back after the start
        bool notKept;          // the run plays from memory and says so
        std::string launcher;  // how the game is started
    };
    const auto flipBits = [](const fs::path& file) {
        std::string bytes = ReadFile(file);
        for (std::size_t at = 100; at < bytes.size(); at += 997)
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::string nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const Case cases[] = {
        {"bit flips", flipBits, true, false, false, ""},
        {"cut in half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, true, false,
         false, ""},
        {"zero length", [](const fs::path& f) { fs::resize_file(f, 0); }, false, false, false, ""},
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << std::string(9000, '\x3C'); },
         true, false, false, ""},
        {"one byte", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << 'x'; }, true, false, false,
         ""},
        {"a -wal of garbage",
         [](const fs::path& f) {
             std::ofstream(f.string() + "-wal", std::ios::trunc) << std::string(5000, 'w');
         },
         true, true, false, ""},
        {"a folder in its place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f / "inside");
         },
         false, false, true, ""},
        {"read-only",
         [](const fs::path& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         false, true, true, nobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TemporaryFolder folder;
        const fs::path data = folder / "data";
        const fs::path store = data / "prefs.db";
        {
            fs::create_directories(data);
            engine::InstallPrefs(engine::PreferenceStore::Open(store));
            engine::Prefs().SetString(PrefsKey::PLAYER_DATA, R"({"crystal":777,"stage_progress":{}})");
            for (int n = 0; n < 200; ++n)
                engine::Prefs().SetString("pad " + std::to_string(n), std::string(200, 'p'));
            engine::InstallPrefs(nullptr);
        }
        c.damage(store);
        fs::permissions(folder.Path(), fs::perms::all);
        fs::permissions(data, fs::perms::all);
        const fs::path output = folder / "output.txt";
        const fs::path script =
            folder.WriteFile("script.txt", "wait 1\ndump " + (folder / "dump.json").string() + "\n");
        fs::permissions(folder.Path(), fs::perms::all);

        EXPECT_EQ(RunTallyfern("--headless --fixed-dt 0.0166667 --data-dir '" + data.string() +
                                   "' --script '" + script.string() + "'",
                               output, c.launcher),
                  0)
            << ReadFile(output);
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(data))
            aside = aside || entry.path().filename().string().starts_with("prefs.db.damaged-");
        EXPECT_EQ(aside, c.setAside) << ReadFile(output);
        if (c.progressKept) {
            engine::InstallPrefs(engine::PreferenceStore::Open(store));
            EXPECT_NE(engine::Prefs().GetString(PrefsKey::PLAYER_DATA).find("\"crystal\":777"),
                      std::string::npos);
            engine::InstallPrefs(nullptr);
        }
        const nlohmann::json dump = nlohmann::json::parse(ReadFile(folder / "dump.json"), nullptr, false);
        ASSERT_TRUE(dump.is_object()) << "the game started and drew: " << ReadFile(output);
        bool alert = false;  // the alert's page is made when it first shows
        for (const nlohmann::json& node : dump["nodes"])
            alert = alert || (node.value("path", "") == "UI Root/Pages/Alert" && node.value("active", false));
        EXPECT_EQ(alert, c.notKept) << "the player hears that progress is not kept";
    }
}

}  // namespace
}  // namespace apptest
