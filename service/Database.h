#pragma once
// Database: one SQLite connection with cached prepared statements, plus the statement and
// transaction handles that go with it. Every value reaches SQL through a bound parameter; SQL text
// is only ever a literal of the caller's. Not thread-safe: the owner serialises access.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class Statement {
  public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Clears earlier bindings and results so the statement can run again.
    Statement& Reset();
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& BindNull(int index);

    /// Advances to the next row: true with a row, false when done. Errors set Failed().
    bool Step();
    /// Runs a statement that returns no rows; false on error.
    bool Run();
    bool Failed() const { return failed_; }

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

  private:
    sqlite3_stmt* stmt_;
    bool failed_ = false;
};

class Database {
    struct Key {};  // only Open() constructs

  public:
    Database(Key, sqlite3* db) : db_(db) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens (creating when missing) the file; nothing with an error text on failure.
    static std::unique_ptr<Database> Open(const std::string& path, std::string& error);

    /// Runs SQL text without parameters (schema, pragmas); false on error.
    bool Exec(const char* sql);
    /// The cached prepared statement for a literal SQL text, reset and ready; null on a prepare error.
    Statement* Prepare(const char* sql);
    std::string LastError() const;
    std::int64_t Changes() const;

  private:
    sqlite3* db_;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

/// BEGIN IMMEDIATE on creation; rolls back unless Commit() succeeded.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Began() const { return began_; }
    bool Commit();

  private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
};

}  // namespace service
