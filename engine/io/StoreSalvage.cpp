/*
 * Copies the readable rows of a store into another database, and checks whether a file begins as a
 * store at all. SalvageRows opens the source read-only and runs ScanByRowid, then ScanByKey if
 * anything was reported lost. Both scans pass their rows to one Copier, which inserts them into
 * the target and remembers their keys, so the second scan can skip what the first one saved.
 * Failures do not throw: they gather as text in the SalvageReport, which Describe turns into a log
 * line. ForeignContent stands apart and looks only at file sizes and first bytes.
 */
#include "engine/io/StoreSalvage.h"

#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>

#include <fmt/core.h>
#include <sqlite3.h>

#include "engine/io/JsonText.h"
#include "engine/io/Sqlite.h"

namespace engine {
namespace {

// The length is given because the closing zero byte belongs to the magic; a view made from the
// literal alone would stop before it.
constexpr std::string_view kDatabaseMagic{"SQLite format 3\0", 16};
constexpr std::size_t kWalHeaderBytes = 32;
// A damaged b-tree can hide any number of rows; past this many places that cannot be read, the scan stops.
constexpr int kMaxSeeks = 64;
// Describe applies this limit separately to the saved keys and to the reasons for losses.
constexpr std::size_t kKeysNamed = 20;

// "file:" with the characters a URI gives a meaning to escaped.
std::string FileUri(const std::filesystem::path& file, std::string_view parameters) {
    // A folder named \"a#1\" becomes \"a%231\". Left as it is, '#' or '?' would end the path
    // early, and a '%' could be taken for the start of an escape.
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + std::string(parameters);
}

sqlite::Database OpenReadOnly(const std::filesystem::path& file, std::string_view parameters) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(FileUri(file, parameters).c_str(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // Takes ownership before the code is checked, because sqlite3_open_v2 usually hands out a
    // handle even when it fails, and that handle must still be closed.
    sqlite::Database owned(db);
    if (code != SQLITE_OK) return nullptr;
    // A first read proves the connection can see the file (a read-only open of a WAL file may not).
    sqlite::Failure failure;
    // count(*) gives a row even for an empty schema, so no result here means that the read itself
    // failed.
    if (!sqlite::QueryText(db, "SELECT count(*) FROM sqlite_schema", failure)) return nullptr;
    return owned;
}

// Gives fewer than `count` bytes for a short file and none for one that cannot be opened; callers
// rely on that length to reject a truncated header.
std::string PeekBytes(const std::filesystem::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Copies rows into the target's kv, remembering their keys.
class Copier {
public:
    // When the insert does not compile, the loss is reported once here and Copy then does nothing
    // for every row.
    Copier(sqlite3* target, SalvageReport& report) : target_(target), report_(report) {
        sqlite::Failure failure;
        insert_ = sqlite::Prepare(target, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)",
                                  failure);
        if (!insert_) report_.lost.push_back("the new store takes no rows: " + failure.message);
    }
    bool Has(std::string_view key) const { return keys_.contains(std::string(key)); }
    // Columns 0, 1 and 2 of `row`: key, kind and value.
    void Copy(sqlite3_stmt* row, int keyColumn) {
        if (!insert_) return;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, keyColumn));
        if (!key) return;
        // Resets the insert after each row, on the error path too; SQLite refuses new bindings on
        // a statement that is still in the middle of a run.
        const sqlite::StatementUse use(insert_);
        sqlite3_bind_text(use.Get(), 1, key, -1, SQLITE_TRANSIENT);  // a key of another type, as text
        // Kind and value are bound as SQLite values, so each keeps its stored type, whether text,
        // number or blob.
        sqlite3_bind_value(use.Get(), 2, sqlite3_column_value(row, keyColumn + 1));
        sqlite3_bind_value(use.Get(), 3, sqlite3_column_value(row, keyColumn + 2));
        if (sqlite3_step(use.Get()) != SQLITE_DONE) {
            report_.lost.push_back(fmt::format("\"{}\": {}", Excerpt(key), sqlite3_errmsg(target_)));
            return;
        }
        // Reached only after a successful insert, so a key that failed stays unknown to Has and
        // ScanByKey tries it again. A key copied twice is listed in `saved` once.
        if (keys_.emplace(key).second) report_.saved.emplace_back(key);
    }

private:
    sqlite3* target_;
    SalvageReport& report_;
    sqlite::Statement insert_;
    std::set<std::string> keys_;
};

// Rows in rowid order; where a step fails, the scan seeks on past the rowid it could not read, further
// each time. Rowids the store made start at 1.
void ScanByRowid(sqlite3* source, Copier& copier, SalvageReport& report) {
    sqlite::Failure failure;
    const sqlite::Statement scan = sqlite::Prepare(
        source, "SELECT rowid, key, kind, value FROM kv WHERE rowid > ?1 ORDER BY rowid", failure);
    if (!scan) {
        report.lost.push_back("the rows cannot be listed: " + failure.message);
        return;
    }
    sqlite3_int64 after = 0;
    sqlite3_int64 skip = 1;
    int seeks = 0;
    std::string reason;
    // Each pass restarts the query after `after`. If reading fails beyond rowid 10, the next
    // passes start after 11, 13 and 17, as `skip` goes 1, 2, 4; a row that is read sets it back to
    // 1, so small gaps cost few rows.
    for (; seeks < kMaxSeeks; ++seeks) {
        const sqlite::StatementUse use(scan);
        sqlite3_bind_int64(use.Get(), 1, after);
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(use.Get())) == SQLITE_ROW) {
            after = sqlite3_column_int64(use.Get(), 0);
            skip = 1;
            copier.Copy(use.Get(), 1);
        }
        if (code == SQLITE_DONE) break;
        reason = sqlite3_errmsg(source);
        // Stops when adding `skip` would carry `after` past the largest rowid.
        if (after > std::numeric_limits<sqlite3_int64>::max() - skip) break;
        after += skip;
        skip *= 2;
    }
    if (seeks > 0)
        report.lost.push_back(
            fmt::format("the rows where the table could not be read ({} times: {})", seeks, reason));
}

// The keys the rowid scan missed, found through the key index and read one by one.
void ScanByKey(sqlite3* source, Copier& copier, SalvageReport& report) {
    sqlite::Failure failure;
    const sqlite::Statement keys = sqlite::Prepare(source, "SELECT key FROM kv ORDER BY key", failure);
    const sqlite::Statement row =
        sqlite::Prepare(source, "SELECT key, kind, value FROM kv WHERE key = ?1", failure);
    // No report is needed here: this scan runs only when `lost` already has an entry.
    if (!keys || !row) return;
    const sqlite::StatementUse listing(keys);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(listing.Get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(listing.Get(), 0));
        if (!key || copier.Has(key)) continue;
        const sqlite::StatementUse use(row);
        sqlite3_bind_value(use.Get(), 1, sqlite3_column_value(listing.Get(), 0));
        if (sqlite3_step(use.Get()) == SQLITE_ROW)
            copier.Copy(use.Get(), 0);
        else
            report.lost.push_back(fmt::format("\"{}\": {}", Excerpt(key), sqlite3_errmsg(source)));
    }
    // The listing can itself stop at a damaged place in the index; keys beyond it stay unseen, so
    // the loss is reported as a whole.
    if (code != SQLITE_DONE) report.lost.push_back(fmt::format("the key index: {}", sqlite3_errmsg(source)));
}

}  // namespace

// With 25 keys saved, the text gives the count 25, names the first 20 and ends the list with an
// ellipsis. With 23 losses it gives 20 reasons and then \"and 3 more\".
std::string SalvageReport::Describe() const {
    std::string named;
    for (std::size_t i = 0; i < saved.size() && i < kKeysNamed; ++i)
        named += fmt::format("{}{}", i == 0 ? "" : ", ", Excerpt(saved[i]));
    if (saved.size() > kKeysNamed) named += ", …";
    std::string text = fmt::format("{} entries saved ({})", saved.size(), named);
    if (lost.empty()) return text + "; nothing lost that could be seen";
    text += "; lost:";
    for (std::size_t i = 0; i < lost.size() && i < kKeysNamed; ++i) text += (i == 0 ? " " : "; ") + lost[i];
    if (lost.size() > kKeysNamed) text += fmt::format("; and {} more", lost.size() - kKeysNamed);
    return text;
}

SalvageReport SalvageRows(const std::filesystem::path& source, sqlite3* target) {
    SalvageReport report;
    sqlite::Database db = OpenReadOnly(source, "mode=ro");
    if (!db) db = OpenReadOnly(source, "immutable=1");
    if (!db) {
        report.lost.push_back("the file cannot be opened to read");
        return report;
    }
    sqlite::Failure failure;
    // Without an open transaction each insert would commit by itself, and the ROLLBACK below would
    // have nothing to undo.
    sqlite::Execute(target, "BEGIN", failure);
    Copier copier(target, report);
    ScanByRowid(db.get(), copier, report);
    if (!report.lost.empty()) ScanByKey(db.get(), copier, report);
    if (!sqlite::Execute(target, "COMMIT", failure)) {
        report.lost.push_back("the copied rows cannot be committed: " + failure.message);
        // Rows that were not committed are not in the target, so none may be reported as saved.
        // The message is copied into `lost` before ROLLBACK is given the same `failure`.
        report.saved.clear();
        sqlite::Execute(target, "ROLLBACK", failure);
    }
    return report;
}

std::optional<std::string> ForeignContent(const std::filesystem::path& database) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(database, error);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) return std::nullopt;  // SQLite says why it cannot open it
    const std::uintmax_t size = std::filesystem::file_size(database, error);
    if (!error && size > 0 && PeekBytes(database, kDatabaseMagic.size()) != kDatabaseMagic)
        return fmt::format("its {} bytes do not begin as a database does", size);

    // += extends the file name itself, \"store.db\" to \"store.db-wal\"; /= would name an entry
    // inside a folder.
    std::filesystem::path wal = database;
    wal += "-wal";
    const std::uintmax_t walSize = std::filesystem::file_size(wal, error);
    // A missing log makes file_size set `error`, so it counts the same as an empty one.
    if (error || walSize == 0) return std::nullopt;
    // All 32 bytes are asked for although only four are compared, so a log cut off inside its
    // header is refused as well.
    const std::string header = PeekBytes(wal, kWalHeaderBytes);
    // Big-endian 0x377f0682 or 0x377f0683.
    const bool walMagic = header.size() == kWalHeaderBytes && header.compare(0, 3, "\x37\x7f\x06", 3) == 0 &&
                          (header[3] == '\x82' || header[3] == '\x83');
    if (!walMagic)
        return fmt::format("its -wal of {} bytes does not begin as a write-ahead log does", walSize);
    return std::nullopt;
}

}  // namespace engine
