/*
 * Wraps libpq so that connections, results and transactions clean up after themselves and failures
 * reach the log. PgConnection::Open() yields a connected object or an error text with the password
 * cut out; Run() prepares each SQL text once and reuses it by name, while Exec() sends plain text.
 * Both return a PgResult, which the caller must check with Ok() before reading values.
 * PgTransaction brackets such calls and rolls back unless Commit() succeeded.
 */
#include "service/PgConnection.h"

#include <fmt/format.h>

#include <cstdlib>

#include "service/DatabaseUrl.h"
#include "service/ServiceLog.h"

namespace service {

namespace {

// libpq's reasons name the server and user, never the password, except that a URL it cannot parse
// may be quoted whole: the password is cut out of the text whichever way it appears.
std::string WithoutPassword(std::string text, const std::string& url) {
    char* parseError = nullptr;
    // libpq returns the password percent-decoded, so the text is searched for that form as well as
    // for the URL. A URL that does not parse gives null options, and the loop then collects
    // nothing.
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &parseError);
    PQfreemem(parseError);
    std::vector<std::string> secrets;
    for (PQconninfoOption* o = options; o != nullptr && o->keyword != nullptr; ++o) {
        if (std::string_view(o->keyword) == "password" && o->val != nullptr && *o->val != '\0')
            secrets.emplace_back(o->val);
    }
    PQconninfoFree(options);
    const std::string redacted = DatabaseUrl::Redacted(url);
    for (std::size_t at = text.find(url); !url.empty() && at != std::string::npos; at = text.find(url, at))
        text.replace(at, url.size(), redacted);
    for (const std::string& secret : secrets) {
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

}  // namespace

PgParam PgReal(double value) {
    // fmt writes the shortest text that reads back as the same double, so 0.1 is sent as "0.1".
    return fmt::format("{}", value);
}

bool PgResult::Ok() const {
    if (!result_)
        return false;
    const auto status = PQresultStatus(result_.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string PgResult::Text(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    // A SQL NULL comes back as an empty string; only IsNull() tells the two apart.
    return std::string(value, static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

std::string PgResult::State() const {
    if (!result_ || Ok())
        return {};
    // Errors that libpq raises itself, such as a lost connection, may carry no SQLSTATE.
    const char* state = PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE);
    return state != nullptr ? state : "";
}

std::string PgResult::Error() const {
    if (!result_)
        return "no result (connection lost)";
    std::string message = PQresultErrorMessage(result_.get());
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& url, std::string& error) {
    // Keywords after the expanded URL would override it, so the defaults come first: the URL's own
    // connect_timeout or application_name win.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"10", "ringblade-service", url.c_str(), nullptr};
    // The final 1 lets libpq expand dbname as a whole connection URL.
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (conn == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        // A failed connection still owns its message, so the text is copied before PQfinish()
        // frees it.
        error = WithoutPassword(PQerrorMessage(conn), url);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        PQfinish(conn);
        return nullptr;
    }
    // Notices (e.g. "relation already exists, skipping") are not the service's business.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    return std::make_unique<PgConnection>(Key{}, conn);
}

PgResult PgConnection::Exec(const char* sql) {
    PgResult result(PQexec(conn_, sql));
    if (!result.Ok())
        ServiceLog::Error("database: {}", result.Error());
    return result;
}

PgResult PgConnection::Run(const char* sql, const std::vector<PgParam>& params) {
    auto it = prepared_.find(std::string_view(sql));
    if (it == prepared_.end()) {
        // Names run s1, s2 and so on. A failed prepare is not stored, so the next call tries again
        // under the same name.
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        PgResult prepared(PQprepare(conn_, name.c_str(), sql, 0, nullptr));
        if (!prepared.Ok()) {
            ServiceLog::Error("database prepare failed: {}", prepared.Error());
            return prepared;
        }
        it = prepared_.emplace(std::string(sql), std::move(name)).first;
    }
    // These pointers borrow from params, which outlives the call; a null pointer sends SQL NULL.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const PgParam& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    PgResult result(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                                   nullptr, nullptr, 0));
    if (!result.Ok())
        ServiceLog::Error("database statement failed: {}", result.Error());
    return result;
}

PgTransaction::PgTransaction(PgConnection& conn, const char* begin) : conn_(conn) {
    began_ = conn_.Exec(begin).Ok();
}

PgTransaction::~PgTransaction() {
    // A failed COMMIT leaves done_ false, so the rollback is still sent.
    if (began_ && !done_)
        conn_.Exec("ROLLBACK");
}

bool PgTransaction::Commit() {
    if (!began_ || done_)
        return false;
    done_ = conn_.Exec("COMMIT").Ok();
    return done_;
}

}  // namespace service
