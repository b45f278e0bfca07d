#pragma once
// SetDatabaseAside(): moves a damaged SQLite database and its -wal and -shm files out of the way.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct SetAsideResult {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves;  // (from, to), in order
    std::string error;  // empty when every file that existed was moved

    // "a -> b, c -> d", for a log line.
    std::string Describe() const;
};

// Renames "<db>", "<db>-wal" and "<db>-shm" (those that exist) to "<db>.damaged-YYYYMMDD-HHMMSS" (local
// time of `when`) plus the same suffixes, so the three stay one set that SQLite can still open; "-2",
// "-3", ... follow the time stamp when that name is taken. The companions move first: a -wal left behind
// would be replayed into the fresh database. Nothing is copied or deleted, and when a rename fails the
// ones already made are undone. The database must be closed by every connection of this process.
SetAsideResult SetDatabaseAside(const std::filesystem::path& database,
                                std::chrono::system_clock::time_point when);

}  // namespace engine
