// One copy of the game per data folder, and a copy killed outright leaves the player's progress readable:
// the real binary, headless, started in the background the way a player starts a second window.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "engine/io/TemporaryFolder.h"
#include "tests/app/AppHarness.h"

extern char** environ;

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Progress in the stored form the game itself writes, so a copy that rewrites it leaves the same text.
constexpr const char* kPlayerData =
    R"({"crystal":20,"stage_progress":{"1":{"category_progress":{"0":"1101"}}}})";
constexpr int kGold = 345;

// A copy of the game running in the background; SIGKILLed and reaped when the object goes, at the latest.
class BackgroundCopy {
public:
    BackgroundCopy(const std::vector<std::string>& arguments, const fs::path& output) {
        std::vector<std::string> words{TALLYFERN_BINARY};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundCopy() {
        if (Running()) Kill();
    }
    BackgroundCopy(const BackgroundCopy&) = delete;
    BackgroundCopy& operator=(const BackgroundCopy&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0 || status_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) return true;
        status_ = status;
        return false;
    }
    // Sends SIGKILL and returns the wait status.
    int Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = status;
        return status;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Polls until `done` holds; false after the limit, which is generous for a start under the sanitizers.
template <class Condition>
bool Eventually(Condition done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

class SingleCopyTest : public testing::Test {
protected:
    SingleCopyTest() {
        fs::create_directories(data);
        auto store = engine::PreferenceStore::Open(data / "prefs.db");
        store->SetString("player_data", kPlayerData);
        store->SetInt("gold", kGold);
    }

    // Runs until killed: a headless run ends with its script, and this one waits a minute of game time.
    std::unique_ptr<BackgroundCopy> StartFirstCopy() {
        const fs::path script = folder.WriteFile("idle.txt", "wait 60\n");
        auto copy = std::make_unique<BackgroundCopy>(
            std::vector<std::string>{"--headless", "--script", script.string(), "--data-dir", data.string()},
            folder / "first.txt");
        EXPECT_TRUE(Eventually([&] {
            return ReadFile(data / "tallyfern.log").find("booted") != std::string::npos;
        })) << ReadFile(folder / "first.txt");
        return copy;
    }

    void ExpectProgressIntact() const {
        auto store = engine::PreferenceStore::Open(data / "prefs.db");
        EXPECT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->GetString("player_data"), kPlayerData);
        EXPECT_EQ(store->GetInt("gold"), kGold);
    }

    engine::TemporaryFolder folder;
    fs::path data = folder / "data";
};

TEST_F(SingleCopyTest, ASecondCopyOnTheSameDataFolderIsTurnedAwayTouchingNothing) {
    const auto first = StartFirstCopy();
    ASSERT_TRUE(first->Running()) << ReadFile(folder / "first.txt");
    const std::string firstLog = ReadFile(data / "tallyfern.log");

    const fs::path output = folder / "second.txt";
    EXPECT_EQ(RunTallyfern("--headless --frames 5 --data-dir '" + data.string() + "'", output), 4)
        << ReadFile(output);
    EXPECT_NE(ReadFile(output).find("another copy of the game (process " + std::to_string(first->Pid()) +
                                    ") is already running with the data folder " + data.string() +
                                    "; close it first"),
              std::string::npos)
        << ReadFile(output);

    EXPECT_TRUE(first->Running()) << "the first copy plays on";
    EXPECT_FALSE(fs::exists(data / "tallyfern.log.1")) << "the first copy's log was not rotated away";
    EXPECT_TRUE(ReadFile(data / "tallyfern.log").starts_with(firstLog));
    EXPECT_EQ(ReadFile(data / "tallyfern.log").find("another copy"), std::string::npos);
    ExpectProgressIntact();
}

// A store killed in the middle of a write is the store's own test; this is the whole game going down
// with the store open, and the next start.
TEST_F(SingleCopyTest, AKilledCopyLeavesItsProgressReadableAndBlocksNoNextStart) {
    const auto first = StartFirstCopy();
    const int status = first->Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    EXPECT_EQ(IntegrityCheck(data / "prefs.db"), "ok");
    ExpectProgressIntact();

    const fs::path output = folder / "next.txt";
    EXPECT_EQ(RunTallyfern("--headless --frames 5 --data-dir '" + data.string() + "'", output), 0)
        << ReadFile(output);
    ExpectProgressIntact();
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.db.damaged"))
            << "nothing set aside as damaged";
}

}  // namespace
}  // namespace apptest
