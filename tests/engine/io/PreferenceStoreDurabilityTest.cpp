// A value is on disk the moment its Set returns: a process killed right after keeps it.

#include <csignal>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/io/PreferenceStore.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

// Opens the store in a child process, runs `write` on it and sends itself SIGKILL the moment `write`
// returns, with the store still open: no destructor, no exit handler and no buffer flush gets a chance to
// save anything afterwards. The parent must hold no connection to the store while forking.
void WriteThenGetKilled(const std::filesystem::path& file,
                        const std::function<void(PreferenceStore&)>& write) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const auto store = PreferenceStore::Open(file);
        write(*store);
        kill(getpid(), SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended some other way: " << status;
}

TEST(PreferenceStoreDurability, EverySetAndDeleteSurvivesAKillRightAfterIt) {
    constexpr int kRuns = 5;
    TemporaryFolder folder;
    const auto file = folder / "prefs.db";

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string prefix = "run" + std::to_string(run) + "/";
        WriteThenGetKilled(file, [&](PreferenceStore& store) {
            store.SetString(prefix + "text", "第" + std::to_string(run) + "关");
            store.SetInt(prefix + "stars", run * 3);
            store.SetFloat(prefix + "time", run + 0.25f);
            if (run > 0) store.DeleteKey("run" + std::to_string(run - 1) + "/stars");
            store.SetInt("lastRun", run);
        });

        auto store = PreferenceStore::Open(file);
        ASSERT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->GetInt("lastRun", -1), run);
        for (int earlier = 0; earlier <= run; ++earlier) {
            const std::string key = "run" + std::to_string(earlier) + "/";
            EXPECT_EQ(store->GetString(key + "text"), "第" + std::to_string(earlier) + "关");
            EXPECT_EQ(store->GetFloat(key + "time"), earlier + 0.25f);
            EXPECT_EQ(store->HasKey(key + "stars"), earlier == run);
        }
        EXPECT_EQ(store->GetInt(prefix + "stars"), run * 3);
    }

    WriteThenGetKilled(file, [](PreferenceStore& store) { store.DeleteAll(); });
    EXPECT_FALSE(PreferenceStore::Open(file)->HasKey("lastRun"));
}

}  // namespace
}  // namespace engine
