#pragma once
// Owners of SQLite handles, and the few calls the I/O layer makes through them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why a call failed: the SQLite result code and its message.
struct Failure {
    int code = 0;
    std::string message;

    // Only these mean the file's content is damaged; a full disk, a lock or a permission does not.
    bool IsDamage() const;
};

// The connection's last error, for a call that returned `code`; db may be null.
Failure LastFailure(sqlite3* db, int code);

// A statement kept for the connection's lifetime; null, with `failure` filled, when it does not compile.
Statement Prepare(sqlite3* db, std::string_view sql, Failure& failure);

// Runs statements that return no rows; false, with `failure` filled, when one fails.
bool Execute(sqlite3* db, const char* sql, Failure& failure);

// The first column of the first row as text (an empty string for NULL); nullopt, with `failure` filled,
// when the statement fails or yields no row.
std::optional<std::string> QueryText(sqlite3* db, std::string_view sql, Failure& failure);

// Resets a kept statement and drops its bindings when the scope ends, so a bound string view is never
// read after the call that bound it.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

}  // namespace engine::sqlite
