#pragma once
// StoreSalvage: what can still be read from a preference store that cannot be used as it is.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

struct SalvageReport {
    std::vector<std::string> saved;  // the keys copied, in the order they were read
    std::vector<std::string> lost;   // what could not be read, each as a short reason
    // "3 entries saved (a, b, c); lost: …", for a log line.
    std::string Describe() const;
};

// Copies every row of the table kv (key, kind, value) that SQLite can still read from the store `source`
// into the table kv of `target`, in one transaction, replacing rows with the same key. The source is only
// read: opened read-only, and when that fails (a folder it cannot write an index into) as an immutable
// file. Rows are read one by one in rowid order, seeking past the places that cannot be read, then through
// the key index for the keys that scan missed, so one damaged page loses only the rows on it.
SalvageReport SalvageRows(const std::filesystem::path& source, sqlite3* target);

// Why the file at `database`, or its -wal, is not one SQLite should be given as a store: not a file, or
// bytes that do not begin as a database (or a write-ahead log) does. None for a missing or empty file and
// for one that begins right. SQLite would take a file of a few bytes for an empty database and write over
// it; this keeps such a file to be set aside instead.
std::optional<std::string> ForeignContent(const std::filesystem::path& database);

}  // namespace engine
