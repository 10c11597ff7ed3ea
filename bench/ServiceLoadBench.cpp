// The standalone service under load over loopback: 64 clients mixing score posts, leaderboard posts
// and leaderboard reads over a game of 1,000,000 players, against one service over SQLite (the
// baseline, measured first in the same run), and one and four services over one PostgreSQL
// database (RINGBLADE_PG_URL; skipped without it). Each run is bounded in requests and in time.
// Figures: requests a second (and as a ratio to the SQLite baseline), p50 and p99 latency, errors,
// and lost or misordered scores: a stored best below a score the service acknowledged, an answer
// whose rows are out of order, or services disagreeing on the same leaderboard afterwards.
//   ringblade_bench --benchmark_filter=ServiceLoad

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "service/PgConnection.h"
#include "service/PostgresStore.h"
#include "service/Service.h"
#include "service/ServiceLog.h"
#include "service/Store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr const char* kLoadPackage = "com.ringblade.game";
constexpr const char* kLoadBoard = "leaderboard_ffa_game_mode_high_score";
constexpr int kPlayers = 1'000'000;
constexpr int kClients = 64;
constexpr int kRequests = 24'000;  // per run, spread over the clients
constexpr double kMaxSeconds = 60;

// The seeded best of player i (one in ten has none), as the seeding SQL computes it.
std::int64_t SeededBest(int i) {
    return i % 10 == 9 ? -1 : (static_cast<std::int64_t>(i) * 7919) % 100000;
}

// Bulk seeding straight into the tables (through the service it would take hours). SQLite: the
// store's schema. PostgreSQL: its first schema version, which the store then migrates, building its
// rank counts from the rows as it would for a studio's existing database.
constexpr const char* kSeedSqlite = R"sql(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)
INSERT INTO players (id, name, first_seen, last_seen) SELECT 'p' || i, 'Player ' || i, i, i FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)
INSERT INTO app_players (package, player_id, first_seen) SELECT 'com.ringblade.game', 'p' || i, i FROM n;
INSERT INTO scores (package, leaderboard_id, player_id, best, reported_at)
SELECT package, 'leaderboard_ffa_game_mode_high_score', player_id,
       (CAST(substr(player_id, 2) AS INTEGER) * 7919) % 100000, 0
FROM app_players WHERE CAST(substr(player_id, 2) AS INTEGER) % 10 <> 9;
COMMIT;
)sql";

constexpr const char* kSeedPostgres = R"sql(
INSERT INTO players (id, name, first_seen, last_seen)
SELECT 'p' || i, 'Player ' || i, i, i FROM generate_series(0, 999999) i;
INSERT INTO app_players (package, player_id, first_seen)
SELECT 'com.ringblade.game', 'p' || i, i FROM generate_series(0, 999999) i ORDER BY i;
INSERT INTO scores (package, leaderboard_id, player_id, best, reported_at)
SELECT package, 'leaderboard_ffa_game_mode_high_score', player_id,
       (substr(player_id, 2)::bigint * 7919) % 100000, 0
FROM app_players WHERE substr(player_id, 2)::bigint % 10 <> 9;
)sql";

// One database seeded with the game, for the length of the run.
class SeededDatabase {
  public:
    // SQLite in a temporary folder, or a fresh schema on the server `pgServer` names.
    explicit SeededDatabase(const std::string& pgServer) {
        std::string pattern = (fs::temp_directory_path() / "ringblade-load-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        if (pgServer.empty()) {
            url_ = (folder_ / "service.db").string();
        } else {
            admin_ = service::PgConnection::Open(pgServer, error_);
            if (!admin_)
                return;
            schema_ = "rbload_" + std::to_string(std::random_device{}());
            if (!admin_->Exec(("CREATE SCHEMA " + schema_).c_str()).Ok()) {
                error_ = "cannot create a schema";
                return;
            }
            url_ = pgServer + (pgServer.find('?') == std::string::npos ? "?" : "&") +
                   "options=-csearch_path%3D" + schema_;
        }
        const bool created = pgServer.empty() ? service::Store::Open(url_, error_) != nullptr
                                              : service::PostgresStore::Open(url_, error_, 1, 1) != nullptr;
        if (!created)
            return;
        if (pgServer.empty()) {
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open(url_.c_str(), &db) == SQLITE_OK &&
                            sqlite3_exec(db, kSeedSqlite, nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
            if (!ok)
                error_ = "cannot seed the file";
        } else {
            const std::string sql = "SET search_path TO " + schema_ + ";" + kSeedPostgres;
            const auto seeded = admin_->Exec(sql.c_str());
            if (!seeded.Ok()) {
                error_ = "cannot seed: " + seeded.Error();
                return;
            }
            const auto start = Clock::now();
            if (!service::Store::Open(url_, error_))
                return;
            migrationSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
            admin_->Exec(("VACUUM ANALYZE " + schema_ + ".scores, " + schema_ + ".app_players, " + schema_ +
                          ".rank_counts")
                             .c_str());
        }
    }
    ~SeededDatabase() {
        if (admin_ && !schema_.empty())
            admin_->Exec(("DROP SCHEMA " + schema_ + " CASCADE").c_str());
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    SeededDatabase(const SeededDatabase&) = delete;
    SeededDatabase& operator=(const SeededDatabase&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Error() const { return error_; }
    double MigrationSeconds() const { return migrationSeconds_; }

  private:
    fs::path folder_;
    std::string url_;
    std::string error_;
    std::string schema_;
    double migrationSeconds_ = 0;
    std::unique_ptr<service::PgConnection> admin_;
};

struct Outcome {
    std::vector<double> latenciesMs;
    int errors = 0;
    int misordered = 0;                  // answers whose rows are out of order
    int lowBests = 0;                    // score answers whose best is below the score just acknowledged
    std::map<int, std::int64_t> posted;  // player -> highest acknowledged score
};

// True when `values` never rise.
bool NonIncreasing(const std::vector<std::int64_t>& values) {
    return std::is_sorted(values.rbegin(), values.rend());
}

// One client: its own connection to one service, posing as its own address behind the balancer.
void RunClient(int client, int port, int requests, Clock::time_point deadline, Outcome& out) {
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(30, 0);
    const httplib::Headers forwarded{{"X-Forwarded-For", "10.77." + std::to_string(client / 250) + "." +
                                                             std::to_string(client % 250 + 1)}};
    std::mt19937 random(static_cast<unsigned>(client) * 7919u + 1);
    for (int n = 0; n < requests && Clock::now() < deadline; ++n) {
        const int player = static_cast<int>(random() % kPlayers);
        const std::string id = "p" + std::to_string(player);
        const unsigned kind = random() % 10;
        const auto start = Clock::now();
        std::int64_t score = -1;
        const auto send = [&]() -> httplib::Result {
            if (kind < 4) {  // a match end: the score report
                score = static_cast<std::int64_t>(random() % 120000);
                return http.Post("/API/games/score", forwarded,
                                 httplib::Params{{"appPackage", kLoadPackage},
                                                 {"playerId", id},
                                                 {"leaderboardId", kLoadBoard},
                                                 {"score", std::to_string(score)}});
            }
            if (kind < 7) {  // the leaderboard panel
                return http.Post("/API/app/leaderboard", forwarded,
                                 httplib::Params{{"UserId", id},
                                                 {"Level", "0"},
                                                 {"Name", "Player " + std::to_string(player)},
                                                 {"AppPackage", kLoadPackage}});
            }
            // the game-services board
            return http.Get(std::string("/API/games/leaderboard?appPackage=") + kLoadPackage +
                                "&leaderboardId=" + kLoadBoard + "&limit=10&playerId=" + id,
                            forwarded);
        };
        const auto res = send();
        out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!res || res->status != 200) {
            ++out.errors;
            continue;
        }
        const json answer = json::parse(res->body, nullptr, false);
        if (answer.is_discarded()) {
            ++out.errors;
        } else if (kind < 4) {
            out.posted[player] = std::max(out.posted.count(player) ? out.posted[player] : score, score);
            if (answer["best"].get<std::int64_t>() < score)
                ++out.lowBests;
        } else {
            std::vector<std::int64_t> order;
            const json& rows = kind < 7 ? answer["list"] : answer["entries"];
            int rank = 1;
            bool gaps = false;
            for (const json& row : rows) {
                order.push_back(kind < 7 ? row["level"].get<std::int64_t>()
                                         : row["score"].get<std::int64_t>());
                gaps = gaps || row["rank"].get<int>() != rank++;
            }
            if (gaps || !NonIncreasing(order))
                ++out.misordered;
        }
    }
}

double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty())
        return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

double g_sqliteThroughput = 0;  // the baseline, measured by the first run

void RunLoad(benchmark::State& state, bool postgres, int instances) {
    service::ServiceLog::SetSink([](service::LogLevel level, std::string_view line) {
        if (level == service::LogLevel::Error)
            std::fprintf(stderr, "[service error] %.*s\n", static_cast<int>(line.size()), line.data());
    });
    const char* server = std::getenv("RINGBLADE_PG_URL");
    if (postgres && (server == nullptr || *server == '\0')) {
        state.SkipWithError("RINGBLADE_PG_URL is not set (run through scripts/with-postgres.sh)");
        return;
    }
    SeededDatabase database(postgres ? server : "");
    if (!database.Error().empty()) {
        state.SkipWithError(database.Error().c_str());
        return;
    }
    std::vector<std::unique_ptr<service::Service>> services;
    for (int i = 0; i < instances; ++i) {
        service::Config config;
        config.dbPath = database.Url();
        config.contentDir = RINGBLADE_SERVICE_CONTENT_DIR;
        config.filesDir = RINGBLADE_SERVICE_FILES_DIR;
        config.trustedProxies = {"127.0.0.1"};  // the clients pose as distinct players' addresses
        config.ratePerSecond = 1000;            // limits kept (and paid for), never reached here
        config.rateBurst = 1000;
        config.keepAliveMaxCount = 100;
        config.dbConnections = 16;
        services.push_back(std::make_unique<service::Service>(config));
        const auto started = services.back()->Start();
        if (!started) {
            state.SkipWithError(started.error.c_str());
            return;
        }
    }
    // Warm-up outside the measured time: the SQLite service builds its ranking on first use.
    {
        Outcome warm;
        RunClient(kClients, services[0]->Port(), 3, Clock::now() + std::chrono::seconds(120), warm);
    }

    for (auto _ : state) {
        std::vector<Outcome> outcomes(kClients);
        std::vector<std::thread> clients;
        const auto start = Clock::now();
        const auto deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMaxSeconds));
        clients.reserve(kClients);
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back(RunClient, c, services[static_cast<std::size_t>(c % instances)]->Port(),
                                 kRequests / kClients, deadline,
                                 std::ref(outcomes[static_cast<std::size_t>(c)]));
        }
        for (auto& thread : clients)
            thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);

        Outcome all;
        for (auto& outcome : outcomes) {
            all.latenciesMs.insert(all.latenciesMs.end(), outcome.latenciesMs.begin(),
                                   outcome.latenciesMs.end());
            all.errors += outcome.errors;
            all.misordered += outcome.misordered;
            all.lowBests += outcome.lowBests;
            for (const auto& [player, score] : outcome.posted)
                all.posted[player] = std::max(all.posted.count(player) ? all.posted[player] : score, score);
        }
        // Lost scores: every acknowledged score must be at most the stored best, read back through
        // each service in turn (any of them must answer the same).
        int lost = 0;
        std::size_t checked = 0;
        for (const auto& [player, score] : all.posted) {
            if (++checked > 400)
                break;  // a sample keeps the check short; the lowBests count covers every answer
            httplib::Client http("127.0.0.1", services[checked % services.size()]->Port());
            auto res =
                http.Get(std::string("/API/games/leaderboard?appPackage=") + kLoadPackage +
                         "&leaderboardId=" + kLoadBoard + "&limit=1&playerId=p" + std::to_string(player));
            const json answer = res && res->status == 200 ? json::parse(res->body, nullptr, false) : json();
            const auto own = answer.is_object() ? answer["player"] : json();
            const std::int64_t stored = own.is_object() ? own["score"].get<std::int64_t>() : -1;
            if (stored != std::max(score, SeededBest(player)))
                ++lost;
        }
        // Misordered across services: each one's top rows must be the same.
        std::string first;
        for (const auto& svc : services) {
            httplib::Client http("127.0.0.1", svc->Port());
            auto res = http.Get(std::string("/API/games/leaderboard?appPackage=") + kLoadPackage +
                                "&leaderboardId=" + kLoadBoard + "&limit=100");
            const std::string body = res ? res->body : "";
            if (first.empty())
                first = body;
            else if (body != first)
                ++all.misordered;
        }

        const double throughput = static_cast<double>(all.latenciesMs.size()) / seconds;
        if (!postgres)
            g_sqliteThroughput = throughput;
        state.counters["requests"] = static_cast<double>(all.latenciesMs.size());
        state.counters["req_per_s"] = throughput;
        state.counters["p50_ms"] = Percentile(all.latenciesMs, 0.50);
        state.counters["p99_ms"] = Percentile(all.latenciesMs, 0.99);
        state.counters["errors"] = all.errors;
        state.counters["lost"] = lost + all.lowBests;
        state.counters["misordered"] = all.misordered;
        if (postgres)
            state.counters["migrate_s"] = database.MigrationSeconds();
        state.counters["ratio_to_sqlite"] = g_sqliteThroughput > 0 ? throughput / g_sqliteThroughput : 0;
    }
    services.clear();
    service::ServiceLog::SetSink({});
}

void BM_ServiceLoad_Sqlite_1(benchmark::State& state) {
    RunLoad(state, false, 1);
}
void BM_ServiceLoad_Postgres_1(benchmark::State& state) {
    RunLoad(state, true, 1);
}
void BM_ServiceLoad_Postgres_4(benchmark::State& state) {
    RunLoad(state, true, 4);
}
// Registered in this order so the SQLite baseline is measured first.
BENCHMARK(BM_ServiceLoad_Sqlite_1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServiceLoad_Postgres_1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServiceLoad_Postgres_4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
