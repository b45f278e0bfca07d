/*
 * Checks that a damaged database and its -wal and -shm companions are renamed within their folder
 * to a dated name that is still free. The main test runs a table of folder contents before and
 * after, with a fresh temporary folder for each case and a fixed time, so the names can be
 * predicted. A second test checks the order of the moves.
 */
#include "engine/io/DamagedDatabase.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

// 2026-12-23 12:15:00 in local time, as the names are written.
std::chrono::system_clock::time_point When() {
    std::tm local{};
    // The year counts from 1900 and the month from 0, so 11 is December.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 23;
    local.tm_hour = 12;
    local.tm_min = 15;
    // A negative value lets mktime work out whether daylight saving applies, so the hour stays 12
    // in the local time zone.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// A name must be free for the whole group. If just the dated -shm is taken, the database and its
// -wal both go to "-2", so they still belong together.
TEST(DamagedDatabase, MovesTheDatabaseAndItsCompanionsUnderOneFreeName) {
    struct Case {
        const char* name;
        std::vector<std::string> present;   // files in the folder before
        std::vector<std::string> expected;  // files in the folder after
    };
    const std::string aside = "prefs.db.damaged-20261223-121500";
    const Case cases[] = {
        {"database alone", {"prefs.db"}, {aside}},
        {"with -wal and -shm",
         {"prefs.db", "prefs.db-wal", "prefs.db-shm"},
         {aside, aside + "-shm", aside + "-wal"}},
        {"a -wal without its database", {"prefs.db-wal"}, {aside + "-wal"}},
        {"name taken", {"prefs.db", aside}, {aside, aside + "-2"}},
        {"taken by a companion only",
         {"prefs.db", "prefs.db-wal", aside + "-shm"},
         {aside + "-2", aside + "-2-wal", aside + "-shm"}},
        {"counter taken too", {"prefs.db", aside, aside + "-2"}, {aside, aside + "-2", aside + "-3"}},
        {"nothing there", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        // Each file holds its own name, so the content found at the destination tells which file
        // was moved there.
        for (const auto& name : c.present) folder.WriteFile(name, name);

        const SetAsideResult result = SetDatabaseAside(folder / "prefs.db", When());

        EXPECT_EQ(result.error, "");
        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            after.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted; the expected lists
        // must be written sorted too, with -shm before -wal.
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, c.expected);
        for (const auto& [from, to] : result.moves) {
            EXPECT_EQ(folder.ReadFile(to), from.filename().string()) << "bytes moved unchanged";
            EXPECT_NE(result.Describe().find(to.string()), std::string::npos);
        }
    }
}

TEST(DamagedDatabase, CompanionsMoveBeforeTheDatabase) {
    TemporaryFolder folder;
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) folder.WriteFile(name, name);

    const SetAsideResult result = SetDatabaseAside(folder / "prefs.db", When());

    ASSERT_EQ(result.moves.size(), 3u);
    // With the database last, an interrupted run cannot leave a companion under the old name once
    // its database has gone. The order of the two companions is left open.
    EXPECT_EQ(result.moves.back().first, folder / "prefs.db");
}

}  // namespace
}  // namespace engine
