#pragma once
// The storage backends the service's tests run against, and a database for one test on each: a
// SQLite file in the test's folder, or a schema of its own on the PostgreSQL server that
// RINGBLADE_PG_URL names (dropped at the end). Without RINGBLADE_PG_URL the PostgreSQL cases are
// skipped with a message on a developer's machine, and fail in CI (CI set), which starts a server.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "service/PgConnection.h"

namespace service::test {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

inline auto BothBackends() {
    return ::testing::Values(Backend::Sqlite, Backend::Postgres);
}

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

inline std::string PostgresServerUrl() {
    const char* url = std::getenv("RINGBLADE_PG_URL");
    return url != nullptr ? url : "";
}

class TestDatabase {
  public:
    TestDatabase(Backend backend, const std::filesystem::path& folder,
                 const std::string& fileName = "service.db")
        : backend_(backend) {
        if (backend == Backend::Sqlite) {
            url_ = (folder / fileName).string();
            return;
        }
        const std::string server = PostgresServerUrl();
        if (server.empty()) {
            problem_ =
                "RINGBLADE_PG_URL is not set: the PostgreSQL cases need a server (see service/README.md, "
                "or run the tests through scripts/with-postgres.sh)";
            return;
        }
        std::string error;
        admin_ = PgConnection::Open(server, error);
        if (!admin_) {
            problem_ = "cannot connect to RINGBLADE_PG_URL: " + error;
            return;
        }
        static std::atomic<int> counter{0};
        std::random_device random;
        schema_ = "rbtest_" + std::to_string(random()) + "_" + std::to_string(counter++);
        if (!Exec("CREATE SCHEMA " + schema_)) {
            problem_ = "cannot create a schema for the test";
            return;
        }
        url_ = WithSchema(server, schema_);
    }
    ~TestDatabase() {
        if (admin_ && !schema_.empty())
            Exec("DROP SCHEMA " + schema_ + " CASCADE");
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    /// What the service's database setting takes: a file path or a URL.
    const std::string& Url() const { return url_; }
    /// Why the database is not there; empty when it is.
    const std::string& Problem() const { return problem_; }
    Backend Kind() const { return backend_; }

    /// Runs SQL text in the test's schema (PostgreSQL only); the text is the test's own.
    bool Exec(const std::string& sql) {
        if (!admin_)
            return false;
        const std::string scoped = schema_.empty() ? sql : "SET search_path TO " + schema_ + "; " + sql;
        return admin_->Exec(scoped.c_str()).Ok();
    }
    PgConnection* Admin() { return admin_.get(); }

    /// `server` with its statements scoped to `schema` (libpq's options parameter).
    static std::string WithSchema(const std::string& server, const std::string& schema) {
        return server + (server.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
               schema;
    }

  private:
    Backend backend_;
    std::string url_;
    std::string problem_;
    std::string schema_;
    std::unique_ptr<PgConnection> admin_;
};

}  // namespace service::test

/// In a SetUp or a test body: skips (developer machine) or fails (CI) when `db` is not there.
#define RINGBLADE_REQUIRE_DATABASE(db)          \
    do {                                        \
        if (!(db).Problem().empty()) {          \
            if (::service::test::InCi()) {      \
                GTEST_FAIL() << (db).Problem(); \
            }                                   \
            GTEST_SKIP() << (db).Problem();     \
        }                                       \
    } while (false)
