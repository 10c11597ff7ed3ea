/*
 * Wraps a SQLite connection so that errors become return values and log lines. Prepare hands out a
 * cached Statement, the caller binds, then steps or runs it, and a failed bind is remembered so
 * that the statement does not execute with a value missing. The cache owns the statements, so the
 * pointers are valid only while the Database lives. Asking for the same SQL again resets the same
 * object, which ends any reading still under way on it.
 */
#include "service/Database.h"

#include "service/ServiceLog.h"

namespace service {

Statement& Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        failed_ = true;
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        failed_ = true;
    return *this;
}

bool Statement::Step() {
    if (failed_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        ServiceLog::Error("database step failed: {}", sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    return false;
}

bool Statement::Run() {
    while (Step()) {
    }
    // Step returns false both at the end and on error; the flag tells them apart.
    return !failed_;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // The size is asked for after the text, so it counts the bytes of the converted form, and text
    // with embedded zero bytes keeps its full length.
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Database::~Database() {
    statements_.clear();  // statements must be finalised before the connection closes
    sqlite3_close(db_);
}

std::unique_ptr<Database> Database::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // A failed open can still leave a handle to close. The message is copied first because it
        // belongs to that handle.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::make_unique<Database>(Key{}, db);
}

bool Database::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        ServiceLog::Error("database: {}", message != nullptr ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement* Database::Prepare(const char* sql) {
    const auto it = statements_.find(std::string_view(sql));
    if (it != statements_.end())
        return &it->second->Reset();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        ServiceLog::Error("database prepare failed: {}", sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    auto [pos, inserted] = statements_.emplace(std::string(sql), std::make_unique<Statement>(stmt));
    return pos->second.get();
}

std::string Database::LastError() const {
    return sqlite3_errmsg(db_);
}

std::int64_t Database::Changes() const {
    return sqlite3_changes64(db_);
}

Transaction::Transaction(Database& db) : db_(db) {
    // IMMEDIATE asks for the write lock now, so a competing writer shows up in Began() and not at
    // a later statement.
    began_ = db_.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (began_ && !done_)
        db_.Exec("ROLLBACK");
}

bool Transaction::Commit() {
    if (!began_ || done_)
        return false;
    // A failed COMMIT leaves done_ false, so the destructor still rolls back.
    done_ = db_.Exec("COMMIT");
    return done_;
}

}  // namespace service
