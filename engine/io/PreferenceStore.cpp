#include "engine/io/PreferenceStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/core.h>
#include <sqlite3.h>

#include "engine/io/DamagedDatabase.h"
#include "engine/io/Log.h"
#include "engine/io/Sqlite.h"
#include "engine/io/StoreSalvage.h"

namespace engine {
namespace {

constexpr const char* kInMemory = ":memory:";
constexpr int kBusyTimeoutMilliseconds = 2000;

// The kind column names the type a value was stored with, so a read with another type gives the default.
constexpr std::string_view kStringKind = "string";
constexpr std::string_view kIntKind = "int";
constexpr std::string_view kFloatKind = "float";

// quick_check reports on several lines; a log entry keeps to one.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
                : std::string_view();
}

// A table of another shape takes some writes and refuses others ("datatype mismatch", a NOT NULL column
// this store never fills): it is told apart at open, not at the first lost save.
struct Column {
    std::string name, type;
    int notNull, key;
    friend bool operator==(const Column&, const Column&) = default;
};

std::optional<std::string> ShapeProblem(sqlite3* db) {
    const std::vector<Column> expected{{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 0, 0}};
    sqlite::Failure failure;
    const sqlite::Statement info = sqlite::Prepare(
        db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('kv')", failure);
    if (!info) return "its columns cannot be read: " + failure.message;
    std::vector<Column> columns;
    {
        const sqlite::StatementUse use(info);
        while (sqlite3_step(use.Get()) == SQLITE_ROW)
            columns.push_back({std::string(ColumnText(use.Get(), 0)), std::string(ColumnText(use.Get(), 1)),
                               sqlite3_column_int(use.Get(), 2), sqlite3_column_int(use.Get(), 3)});
    }
    if (columns != expected) {
        std::string found;
        for (const Column& column : columns)
            found += fmt::format("{}{} {}{}{}", found.empty() ? "" : ", ", column.name, column.type,
                                 column.notNull ? " NOT NULL" : "", column.key ? " KEY" : "");
        return fmt::format(
            "the table kv has the columns ({}), not (key TEXT NOT NULL KEY, kind TEXT NOT NULL, value)",
            found);
    }
    const std::optional<std::string> extras = sqlite::QueryText(
        db,
        "SELECT count(*) FROM sqlite_schema WHERE tbl_name = 'kv' AND type IN ('index', 'trigger') "
        "AND sql IS NOT NULL",
        failure);
    if (!extras) return "its schema cannot be read: " + failure.message;
    if (*extras != "0") return "the table kv has indexes or triggers this store never made";
    const std::optional<std::string> withoutRowid = sqlite::QueryText(
        db, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = 'kv'", failure);
    if (withoutRowid && *withoutRowid != "0") return "the table kv is WITHOUT ROWID";
    return std::nullopt;
}

void LogFailure(std::string_view action, std::string_view key, const std::filesystem::path& file,
                const sqlite::Failure& failure) {
    Log::Error("Could not {} preference '{}' in {}: {}", action, key, file.empty() ? "memory" : file.string(),
               failure.message);
}

}  // namespace

struct PreferenceStore::Connection {
    // Opens `target` (a file name, or ":memory:") with the store's settings, table and statements; null,
    // with `failure` filled, when it cannot.
    static std::unique_ptr<Connection> Open(const std::string& target, sqlite::Failure& failure);

    // nullopt when the key is missing, holds something other than a valid value of its kind, or the read
    // failed (then `failure` says why).
    std::optional<Value> Read(std::string_view key, sqlite::Failure& failure) const;
    bool Contains(std::string_view key, sqlite::Failure& failure) const;
    bool Write(std::string_view key, const Value& value, sqlite::Failure& failure);
    bool Remove(std::string_view key, sqlite::Failure& failure);
    bool RemoveAll(sqlite::Failure& failure);

    // Statements are declared after the database so that they are finalised before it closes.
    sqlite::Database db;
    sqlite::Statement select;
    sqlite::Statement upsert;
    sqlite::Statement remove;
    sqlite::Statement removeAll;

private:
    bool Finish(const sqlite::StatementUse& use, sqlite::Failure& failure);
};

std::unique_ptr<PreferenceStore::Connection> PreferenceStore::Connection::Open(const std::string& target,
                                                                               sqlite::Failure& failure) {
    auto connection = std::make_unique<Connection>();
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(
        target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection->db.reset(db);  // a handle comes back even when opening fails, and must be closed
    if (code != SQLITE_OK) {
        failure = sqlite::LastFailure(db, code);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    // Until the file has passed every check, closing must not checkpoint: that would write into a damaged
    // or foreign database and delete its -wal, the very files that are to be kept as they are.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const std::optional<std::string> check = sqlite::QueryText(db, "PRAGMA quick_check(1)", failure);
    if (!check) return nullptr;
    if (*check != "ok") {
        failure = {SQLITE_CORRUPT, OneLine(*check)};
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure = {SQLITE_READONLY, "the file is read-only"};
        return nullptr;
    }
    // FULL syncs at every commit, so a committed value survives a power loss as well as a crash. A new,
    // empty file holds nothing to lose: it is set up (its table, WAL) without a sync, and FULL applies
    // from its first value on.
    const std::optional<std::string> pages = sqlite::QueryText(db, "PRAGMA page_count", failure);
    if (!pages) return nullptr;
    const bool fresh = target != kInMemory && *pages == "0";
    if (!sqlite::Execute(db, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL", failure) ||
        !sqlite::Execute(
            db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)",
            failure)) {
        return nullptr;
    }
    if (const std::optional<std::string> shape = ShapeProblem(db)) {
        failure = {SQLITE_CORRUPT, *shape};
        return nullptr;
    }

    connection->select = sqlite::Prepare(db, "SELECT kind, value FROM kv WHERE key = ?1", failure);
    connection->upsert =
        sqlite::Prepare(db,
                        "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                        failure);
    connection->remove = sqlite::Prepare(db, "DELETE FROM kv WHERE key = ?1", failure);
    connection->removeAll = sqlite::Prepare(db, "DELETE FROM kv", failure);
    if (!connection->select || !connection->upsert || !connection->remove || !connection->removeAll)
        return nullptr;

    // Last, so that a file this store cannot use (another program's database) is left as it was.
    if (target != kInMemory) {
        const std::optional<std::string> mode = sqlite::QueryText(db, "PRAGMA journal_mode=WAL", failure);
        if (!mode) return nullptr;
        if (*mode != "wal")
            Log::Warning("Preference store {} cannot use WAL and keeps journal mode {}", target, *mode);
    }
    if (fresh && !sqlite::Execute(db, "PRAGMA synchronous=FULL", failure)) return nullptr;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return connection;
}

std::optional<PreferenceStore::Value> PreferenceStore::Connection::Read(std::string_view key,
                                                                        sqlite::Failure& failure) const {
    const sqlite::StatementUse use(select);
    BindText(use.Get(), 1, key);
    const int code = sqlite3_step(use.Get());
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) failure = sqlite::LastFailure(db.get(), code);
        return std::nullopt;
    }
    // The storage class is checked too, so a value edited by hand reads as the default instead of garbage.
    const std::string_view kind = ColumnText(use.Get(), 0);
    const int storage = sqlite3_column_type(use.Get(), 1);
    if (kind == kStringKind && storage == SQLITE_TEXT) return std::string(ColumnText(use.Get(), 1));
    if (kind == kIntKind && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(use.Get(), 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    if (kind == kFloatKind && storage == SQLITE_FLOAT)
        return static_cast<float>(sqlite3_column_double(use.Get(), 1));
    return std::nullopt;
}

bool PreferenceStore::Connection::Contains(std::string_view key, sqlite::Failure& failure) const {
    const sqlite::StatementUse use(select);
    BindText(use.Get(), 1, key);
    const int code = sqlite3_step(use.Get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) failure = sqlite::LastFailure(db.get(), code);
    return code == SQLITE_ROW;
}

bool PreferenceStore::Connection::Write(std::string_view key, const Value& value, sqlite::Failure& failure) {
    const sqlite::StatementUse use(upsert);
    int code = BindText(use.Get(), 1, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (code == SQLITE_OK) code = BindText(use.Get(), 2, kStringKind);
        if (code == SQLITE_OK) code = BindText(use.Get(), 3, *text);
    } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        if (code == SQLITE_OK) code = BindText(use.Get(), 2, kIntKind);
        if (code == SQLITE_OK) code = sqlite3_bind_int(use.Get(), 3, *integer);
    } else {
        if (code == SQLITE_OK) code = BindText(use.Get(), 2, kFloatKind);
        if (code == SQLITE_OK) code = sqlite3_bind_double(use.Get(), 3, std::get<float>(value));
    }
    // A value that cannot be bound (too long) must not run the statement, which would store NULL.
    if (code != SQLITE_OK) {
        failure = sqlite::LastFailure(db.get(), code);
        return false;
    }
    return Finish(use, failure);
}

bool PreferenceStore::Connection::Remove(std::string_view key, sqlite::Failure& failure) {
    const sqlite::StatementUse use(remove);
    BindText(use.Get(), 1, key);
    return Finish(use, failure);
}

bool PreferenceStore::Connection::RemoveAll(sqlite::Failure& failure) {
    const sqlite::StatementUse use(removeAll);
    return Finish(use, failure);
}

// Outside a transaction each statement commits on its own: once it is done, the change is on disk.
bool PreferenceStore::Connection::Finish(const sqlite::StatementUse& use, sqlite::Failure& failure) {
    const int code = sqlite3_step(use.Get());
    if (code == SQLITE_DONE) return true;
    failure = sqlite::LastFailure(db.get(), code);
    return false;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    sqlite::Failure failure;
    std::unique_ptr<Connection> connection;
    if (const std::optional<std::string> foreign = ForeignContent(file))
        failure = {SQLITE_NOTADB, *foreign};
    else
        connection = Connection::Open(name, failure);
    if (!connection && failure.IsDamage()) {
        const SetAsideResult aside = SetDatabaseAside(file, std::chrono::system_clock::now());
        if (!aside.error.empty()) {
            Log::Error(
                "Preference store {} is damaged ({}) and cannot be moved aside: {}; "
                "preferences are kept in memory for this run",
                name, failure.message, aside.error);
            return InMemoryCopyOf(file);
        }
        Log::Error("Preference store {} is damaged ({}); moved {}; starting a fresh store", name,
                   failure.message, aside.Describe());
        connection = Connection::Open(name, failure);
        const auto movedDatabase = std::find_if(aside.moves.begin(), aside.moves.end(),
                                                [&file](const auto& move) { return move.first == file; });
        if (connection && movedDatabase != aside.moves.end()) {
            const SalvageReport report = SalvageRows(movedDatabase->second, connection->db.get());
            Log::Warning("Preference store {}: from the damaged file {}: {}", name,
                         movedDatabase->second.string(), report.Describe());
        }
    }
    if (!connection) {
        Log::Error("Cannot open preference store {}: {}; preferences are kept in memory for this run", name,
                   failure.message);
        return InMemoryCopyOf(file);
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(connection), file));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemoryCopyOf(const std::filesystem::path& file) {
    std::unique_ptr<PreferenceStore> store = InMemory();
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        const SalvageReport report = SalvageRows(file, store->connection_->db.get());
        Log::Warning("Preference store {}: read into memory, where changes last only this run: {}",
                     file.string(), report.Describe());
    }
    store->LoseChanges();
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    sqlite::Failure failure;
    std::unique_ptr<Connection> connection = Connection::Open(kInMemory, failure);
    // Only running out of memory makes this fail, and nothing sensible can follow that.
    if (!connection) {
        Log::Error("Cannot create an in-memory preference store: {}", failure.message);
        std::abort();
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(connection), {}));
}

PreferenceStore::PreferenceStore(std::unique_ptr<Connection> connection, std::filesystem::path file)
    : connection_(std::move(connection)), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() = default;

std::optional<PreferenceStore::Value> PreferenceStore::Read(std::string_view key) const {
    sqlite::Failure failure;
    std::optional<Value> value = connection_->Read(key, failure);
    if (failure.code != SQLITE_OK) LogFailure("read", key, file_, failure);
    return value;
}

// A second try rides out a passing trouble (a lock held past the busy timeout); a second failure is one
// the player has to hear of.
void PreferenceStore::Write(std::string_view key, const Value& value) {
    sqlite::Failure failure;
    if (connection_->Write(key, value, failure)) return;
    LogFailure("save", key, file_, failure);
    if (connection_->Write(key, value, failure)) {
        Log::Warning("Preference '{}' saved at the second try", key);
        return;
    }
    LogFailure("save", key, file_, failure);
    LoseChanges();
}

void PreferenceStore::OnLosingChanges(std::function<void()> listener) {
    onLosingChanges_ = std::move(listener);
    if (losesChanges_ && onLosingChanges_) std::exchange(onLosingChanges_, nullptr)();
}

void PreferenceStore::LoseChanges() {
    losesChanges_ = true;
    if (onLosingChanges_) std::exchange(onLosingChanges_, nullptr)();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = Read(key);
    if (auto* text = value ? std::get_if<std::string>(&*value) : nullptr) return std::move(*text);
    return std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const std::optional<Value> value = Read(key);
    const auto* integer = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return integer ? *integer : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<Value> value = Read(key);
    const auto* number = value ? std::get_if<float>(&*value) : nullptr;
    return number ? *number : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, silently replacing the previous value.
    if (std::isnan(value)) {
        Log::Error("Preference '{}' not saved: NaN is not a value the store keeps", key);
        return;
    }
    Write(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    sqlite::Failure failure;
    const bool found = connection_->Contains(key, failure);
    if (failure.code != SQLITE_OK) LogFailure("read", key, file_, failure);
    return found;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    sqlite::Failure failure;
    if (connection_->Remove(key, failure) || connection_->Remove(key, failure)) return;
    LogFailure("delete", key, file_, failure);
    LoseChanges();
}

void PreferenceStore::DeleteAll() {
    sqlite::Failure failure;
    if (connection_->RemoveAll(failure) || connection_->RemoveAll(failure)) return;
    Log::Error("Could not delete the preferences in {}: {}", file_.empty() ? "memory" : file_.string(),
               failure.message);
    LoseChanges();
}

}  // namespace engine
