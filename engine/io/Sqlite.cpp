/*
 * Ties SQLite handles to C++ scopes and turns result codes into Failure values. A failing call
 * goes through LastFailure at once, because the connection keeps only its latest error; on success
 * the caller's Failure is left as it was.
 */
#include "engine/io/Sqlite.h"

#include <cstring>

#include <fmt/core.h>
#include <sqlite3.h>

namespace engine::sqlite {

void CloseDatabase::operator()(sqlite3* db) const {
    // The v2 close accepts statements that are still open and finishes once the last is finalized,
    // so a Database may go before its Statements.
    sqlite3_close_v2(db);
}

void FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

bool Failure::IsDamage() const {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Failure LastFailure(sqlite3* db, int code) {
    Failure failure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    // SQLite's own message for these is generic ("unable to open database file"); the system's says why.
    const int primary = code & 0xff;
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && systemError != 0) {
        failure.message += fmt::format(" ({})", std::strerror(systemError));
    }
    return failure;
}

Statement Prepare(sqlite3* db, std::string_view sql, Failure& failure) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) failure = LastFailure(db, code);
    return Statement(statement);
}

bool Execute(sqlite3* db, const char* sql, Failure& failure) {
    // Stops at the first failing statement; earlier ones keep their effect unless the SQL opened a
    // transaction.
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) failure = LastFailure(db, code);
    return code == SQLITE_OK;
}

std::optional<std::string> QueryText(sqlite3* db, std::string_view sql, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    // Owns the handle before any check, so each return below finalizes it, after LastFailure has
    // read the error.
    const Statement statement(raw);
    if (code != SQLITE_OK) {
        failure = LastFailure(db, code);
        return std::nullopt;
    }
    code = sqlite3_step(raw);
    if (code != SQLITE_ROW) {
        failure = code == SQLITE_DONE ? Failure{SQLITE_ERROR, "no result"} : LastFailure(db, code);
        return std::nullopt;
    }
    // This text belongs to the statement, so it is copied out before the statement is finalized.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return std::string(text ? text : "");
}

StatementUse::~StatementUse() {
    // A reset alone keeps the bindings, hence the second call.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace engine::sqlite
