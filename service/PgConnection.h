#pragma once
// PgConnection: one libpq connection to PostgreSQL with its prepared statements, and the results
// they answer. Every value reaches SQL as a parameter of a statement prepared once per connection
// from a literal SQL text of the caller's. Not thread-safe: a pool hands a connection to one user.

#include <libpq-fe.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

/// A statement parameter in PostgreSQL's text form; nothing is SQL NULL.
using PgParam = std::optional<std::string>;
inline PgParam PgText(std::string_view text) {
    return std::string(text);
}
inline PgParam PgInt(std::int64_t value) {
    return std::to_string(value);
}
PgParam PgReal(double value);

class PgResult {
  public:
    explicit PgResult(PGresult* result) : result_(result, &PQclear) {}

    /// The statement ran (with or without rows).
    bool Ok() const;
    int Rows() const { return result_ ? PQntuples(result_.get()) : 0; }
    bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    /// The five-character SQLSTATE of a failed statement, empty otherwise.
    std::string State() const;
    std::string Error() const;

  private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

class PgConnection {
    struct Key {};  // only Open() constructs

  public:
    PgConnection(Key, PGconn* conn) : conn_(conn) {}
    ~PgConnection() { PQfinish(conn_); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Connects to a postgresql:// URL; null with libpq's reason (which never holds the password).
    static std::unique_ptr<PgConnection> Open(const std::string& url, std::string& error);

    /// Runs SQL text without parameters (schema, transaction control); failures are logged.
    PgResult Exec(const char* sql);
    /// Runs the statement prepared from the literal `sql` (preparing it on first use) with `params`
    /// for $1, $2, …; failures are logged.
    PgResult Run(const char* sql, const std::vector<PgParam>& params);
    /// False once the connection is lost; the pool then drops it.
    bool Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

  private:
    PGconn* conn_;
    std::map<std::string, std::string, std::less<>> prepared_;  // SQL text -> statement name
};

/// BEGIN on creation (with `mode`, e.g. "ISOLATION LEVEL REPEATABLE READ READ ONLY"); rolls back
/// unless Commit() succeeded.
class PgTransaction {
  public:
    explicit PgTransaction(PgConnection& conn, const char* begin = "BEGIN");
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    bool Began() const { return began_; }
    bool Commit();

  private:
    PgConnection& conn_;
    bool began_ = false;
    bool done_ = false;
};

}  // namespace service
