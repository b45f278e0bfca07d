// What the store keeps of a file it cannot use as it is, and how it reports changes it cannot keep.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

// Finds the damaged databases the store has moved out of the way. The pattern must match the whole
// name and ends in digits and hyphens, so a companion ending in `-wal` is not counted and the size
// of the result is the number of databases. The order is whatever the directory gives, so callers
// check for one entry before using the first.
std::vector<std::filesystem::path> SetAside(const TemporaryFolder& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (std::regex_match(entry.path().filename().string(), std::regex(R"(prefs\.db\.damaged-[\d-]+)")))
            found.push_back(entry.path());
    return found;
}

// Runs statements over a connection of its own, to build files the store would not create itself.
// The connection is closed before returning, so the store under test later opens the file without
// a competitor.
void Sql(const std::filesystem::path& file, const char* statements) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    sqlite3_exec(db, statements, nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Runs `check` without the root's right to write what it may not: as "nobody" in a child process when the
// tests run as root, else in place.
void WithoutRoot(const TemporaryFolder& folder, const std::function<void()>& check) {
    if (geteuid() != 0) {
        check();
        return;
    }
    // Root ignores permission bits, hence the change of user below. Mode 0555 lets that user enter
    // and list the folder but not create files in it. The caller has to give the write permission
    // back.
    chmod(folder.Path().c_str(), 0555);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user id is no longer root, the process may not
        // change its group any more. Setting the real, effective and saved ids together leaves no
        // way back to root.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(2);
        check();
        // Expectations that fail in the child are recorded in its own memory, so the exit status
        // has to carry them to the parent. `_exit` also skips the destructors of the objects
        // copied by the fork.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check as nobody failed: " << status;
}

TEST(PreferenceStoreSalvage, AKvTableOfAnotherShapeIsSetAsideAndItsReadableRowsCarriedOver) {
    struct Case {
        const char* name;
        const char* schema;
        std::vector<std::pair<std::string, std::string>> kept;  // key, string value
    };
    // The integer key 7 has to come back under the text key "7". A table without the expected
    // columns yields no rows but is still set aside. The trigger case has usable columns and
    // readable rows, yet its trigger would abort each later insert, so that file cannot stay in
    // use either.
    const Case cases[] = {
        {"an integer key",
         "CREATE TABLE kv(key INTEGER PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
         "INSERT INTO kv VALUES(7, 'string', 'seven');",
         {{"7", "seven"}}},
        {"an extra NOT NULL column",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value, stamp INTEGER NOT NULL);"
         "INSERT INTO kv VALUES('player_data', 'string', '{\"crystal\":70}', 1);",
         {{"player_data", "{\"crystal\":70}"}}},
        {"another program's table", "CREATE TABLE kv(name TEXT); INSERT INTO kv VALUES('not ours');", {}},
        {"a trigger",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);"
         "INSERT INTO kv VALUES('a', 'string', 'b');"
         "CREATE TRIGGER no BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'no'); END;",
         {{"a", "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder / "prefs.db";
        Sql(file, c.schema);
        LogCapture log;
        auto store = PreferenceStore::Open(file);

        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged (")) << "the shape is named";
        EXPECT_EQ(SetAside(folder).size(), 1u);
        EXPECT_FALSE(store->IsInMemory());
        for (const auto& [key, value] : c.kept) EXPECT_EQ(store->GetString(key), value) << key;
        // A second capture, started after opening, keeps the expected damage error out of the
        // count for the writes.
        LogCapture writes;
        store->SetString("level", "finished");
        store->SetInt("coins", 40);
        EXPECT_EQ(writes.Count(LogLevel::Error), 0u) << "the fresh store takes every write";
        EXPECT_FALSE(store->LosesChanges());
        // Closing first makes the next line read the value from the file and not from a store that
        // is still open.
        store.reset();
        EXPECT_EQ(PreferenceStore::Open(file)->GetString("level"), "finished");
    }
}

// Overwrites a stretch of the file in place.
void Scribble(const std::filesystem::path& file, std::size_t offset, std::size_t length) {
    // Opening with `in` as well as `out` keeps the existing content; `out` alone would empty the
    // file.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(offset));
    const std::string junk(length, '\xA5');
    stream.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(PreferenceStoreSalvage, EveryRowADamagedFileStillGivesIsCopiedIntoTheFreshStore) {
    TemporaryFolder folder;
    const auto file = folder / "prefs.db";
    {
        // The block closes the store before the damage is done. Closing the last connection moves
        // the write-ahead log into the main file; until then the rows could still sit in the log,
        // out of reach of the overwrite.
        auto store = PreferenceStore::Open(file);
        for (int n = 0; n < 500; ++n) store->SetString("key " + std::to_string(n), std::string(100, 'v'));
        store->SetString("player_data", R"({"crystal":70})");
        store->SetInt("sound", 1);
    }
    // With pages of 4096 bytes this starts at 28680, 8 bytes into the page that begins at 28672,
    // and ends at 31680, before the next page at 32768. The neighbouring pages stay intact.
    Scribble(file, 7 * 4096 + 8, 3000);  // one leaf page of the table
    LogCapture log;
    auto store = PreferenceStore::Open(file);

    ASSERT_EQ(SetAside(folder).size(), 1u);
    EXPECT_EQ(store->GetString("player_data"), R"({"crystal":70})");
    EXPECT_EQ(store->GetInt("sound"), 1);
    int kept = 0;
    for (int n = 0; n < 500; ++n) kept += store->HasKey("key " + std::to_string(n)) ? 1 : 0;
    // A page of 4096 bytes holds at most 40 values of 100 bytes, so losing one leaves well over
    // 400 of the 500 keys. The upper bound below proves that the overwrite did hit rows.
    EXPECT_GT(kept, 400) << "only the rows on the damaged page are lost";
    EXPECT_LT(kept, 500);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "entries saved (key 0, key 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "lost:"));
}

TEST(PreferenceStoreSalvage, AFileThatIsNoDatabaseOrAWalThatIsNoLogIsSetAsideHoweverShort) {
    for (const std::size_t size : {1, 2, 15, 100}) {
        SCOPED_TRACE(size);
        TemporaryFolder folder;
        const auto file = folder.WriteFile("prefs.db", std::string(size, 'x'));
        // The temporary store is destroyed at the end of this statement, so the file is closed
        // before the folder is examined.
        PreferenceStore::Open(file)->SetString("new", "store");
        const auto aside = SetAside(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(folder.ReadFile(aside[0]), std::string(size, 'x'));
    }
    TemporaryFolder folder;
    const auto file = folder / "prefs.db";
    PreferenceStore::Open(file)->SetString("kept", "from the file");
    // The database itself is intact and closed here; just its log is junk. Both are moved away
    // together, and the value is then recovered from the good file.
    folder.WriteFile("prefs.db-wal", std::string(5000, '\x5A'));
    auto store = PreferenceStore::Open(file);
    const auto aside = SetAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.ReadFile(aside[0].string() + "-wal"), std::string(5000, '\x5A'));
    EXPECT_EQ(store->GetString("kept"), "from the file");
    EXPECT_TRUE(PreferenceStore::Open(folder / "empty.db")->GetString("x").empty()) << "a new file is fine";
}

TEST(PreferenceStoreSalvage, AWriteThatFailsTwiceIsReportedOnceAndTheNextOneStillLands) {
    TemporaryFolder folder;
    const auto file = folder / "prefs.db";
    auto store = PreferenceStore::Open(file);
    int reports = 0;
    store->OnLosingChanges([&reports] { ++reports; });

    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // The open transaction holds the write lock, so writes by the store fail until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->SetString("player_data", "lost");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "tried twice";
    EXPECT_TRUE(store->LosesChanges());
    store->SetInt("coins", 1);
    EXPECT_EQ(reports, 1) << "once";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The same store object is used again without reopening: a failed write must not stop later
    // ones from reaching the file.
    store->SetString("player_data", "kept");
    EXPECT_EQ(store->GetString("player_data"), "kept");
    EXPECT_EQ(reports, 1);
}

TEST(PreferenceStoreSalvage, AStoreThatCanOnlyBeReadPlaysWithItsValuesAndSaysChangesAreNotKept) {
    for (const bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "read-only folder" : "read-only file");
        TemporaryFolder folder;
        const auto file = folder / "prefs.db";
        PreferenceStore::Open(file)->SetString("player_data", R"({"crystal":70})");
        chmod(file.c_str(), 0444);
        if (folderToo) chmod(folder.Path().c_str(), 0555);
        const std::string before = folder.ReadFile(file);
        WithoutRoot(folder, [&] {
            LogCapture log;
            auto store = PreferenceStore::Open(file);
            EXPECT_TRUE(store->IsInMemory());
            EXPECT_EQ(store->GetString("player_data"), R"({"crystal":70})");
            EXPECT_TRUE(store->LosesChanges());
            int reports = 0;
            store->OnLosingChanges([&reports] { ++reports; });
            // Registering after the loss has begun calls the callback immediately. In the test
            // above, the store was still healthy at registration, so the call came with the first
            // failed write.
            EXPECT_EQ(reports, 1) << "at once: the changes are lost already";
            store->SetString("player_data", R"({"crystal":60})");
            EXPECT_EQ(store->GetString("player_data"), R"({"crystal":60})") << "the run goes on with it";
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "read into memory"));
        });
        // Either branch may have taken away the write permission on the folder, and without it the
        // files inside cannot be removed.
        chmod(folder.Path().c_str(), 0755);
        EXPECT_EQ(folder.ReadFile(file), before) << "never written";
        EXPECT_TRUE(SetAside(folder).empty());
    }
}

}  // namespace
}  // namespace engine
