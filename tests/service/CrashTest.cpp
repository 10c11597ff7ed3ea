// The standalone service killed with SIGKILL while several clients write: after every kill the
// database holds every write the service acknowledged (and a SQLite file passes its integrity check).

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <random>
#include <regex>
#include <thread>
#include <vector>

#include "service/PgConnection.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using namespace std::chrono_literals;
// The writers send these two values and the queries look them up again, so both sides must use the
// same constants.
constexpr const char* kPackage = "com.ringblade.game";
constexpr const char* kFfa = "leaderboard_ffa_game_mode_high_score";

// The service binary as a child process; its stderr is read on a thread until it exits.
class ServiceProcess {
  public:
    ServiceProcess(const std::string& db, const std::string& settings) {
        // Everything the child needs is built before fork: it may only exec after it.
        const std::string binary = std::string(RINGBLADE_TEST_BINARY_DIR) + "/service/ringblade-service";
        // If the pipe cannot be made, `pid_` stays -1 and `WaitForPort` ends with 0, which is
        // where the test notices.
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // After this the child's stderr is the pipe, so both original descriptors can be
            // closed.
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            // Port 0 lets the system choose a free port. The start-up line is then the one place
            // where the test can learn it.
            execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", db.c_str(), "--config",
                  settings.c_str(), static_cast<char*>(nullptr));
            // Reached only when exec fails. `_exit` leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        // The parent must give up its write end: while it is open the reader never sees the end of
        // the stream, and the join in the destructor would wait forever.
        close(pipeFds[1]);
        // The descriptor is copied into the lambda because the array is gone once the constructor
        // returns.
        reader_ = std::thread([this, fd = pipeFds[0]] {
            char buffer[1024];
            ssize_t n = 0;
            while ((n = read(fd, buffer, sizeof buffer)) > 0) {
                std::lock_guard lock(mutex_);
                output_.append(buffer, static_cast<std::size_t>(n));
            }
            close(fd);
        });
    }
    // Killing comes first. The child's death closes the last write end, `read` returns 0, and the
    // reader can be joined.
    ~ServiceProcess() {
        Kill();
        if (reader_.joinable())
            reader_.join();
    }
    // The reader thread holds `this` and the object owns a process, so it can be neither copied
    // nor moved.
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    /// The port from the start-up line, or 0 when the service did not start within 10 s.
    int WaitForPort() {
        const std::regex listening(R"(service listening on [0-9.]+:([0-9]+))");
        for (int i = 0; i < 1000; ++i) {
            {
                // The lock ends with this inner block, before the sleep, so the reader can append
                // in the meantime. The whole text is searched each time because one line may
                // arrive in several reads.
                std::lock_guard lock(mutex_);
                std::smatch match;
                if (std::regex_search(output_, match, listening))
                    return std::stoi(match[1]);
            }
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }
    void Kill() {
        // Makes a second call harmless, as the test kills first and the destructor again. It also
        // keeps -1 away from `kill`, which would take it as every process the user may signal.
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        // Waits until the process is really gone, so its files and connections are closed before
        // the database is inspected.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

// What one writer was told was stored.
struct Acknowledged {
    // -1 means that no score was acknowledged; real scores start at 1,000,000.
    std::int64_t bestScore = -1;
    std::vector<std::string> visitors;
    std::vector<std::string> achievements;
};

// Runs on its own thread and records a write only after its 200 has arrived. Any failed request
// ends the writer, which is the normal way out once the service is killed. A write cut off before
// its answer is left out of the record, as it may or may not be stored.
void Write(int port, int writer, int round, std::atomic<bool>& stop, Acknowledged& acked) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    // Bounds the wait for an answer that will not come, so joining the writers cannot hang.
    client.set_read_timeout(2, 0);
    const std::string player = "writer" + std::to_string(writer);
    for (int i = 0; !stop; ++i) {
        // Round 2, step 5 gives 2,000,005. Scores thus rise within a round and from one round to
        // the next, as long as a round stays below a million steps, so the latest acknowledged
        // score is also the highest.
        const std::int64_t score = round * 1'000'000 + i;
        auto scored = client.Post("/API/games/score", httplib::Params{{"appPackage", kPackage},
                                                                      {"playerId", player},
                                                                      {"name", player},
                                                                      {"leaderboardId", kFfa},
                                                                      {"score", std::to_string(score)}});
        if (!scored || scored->status != 200)
            return;
        acked.bestScore = score;
        // Writer, round and step make the name unique, so each acknowledged visit must be found as
        // exactly one row.
        const std::string visitor = player + "-" + std::to_string(round) + "-" + std::to_string(i);
        auto visit = client.Post(
            "/API/app/leaderboard",
            httplib::Params{
                {"UserId", visitor}, {"Level", "0"}, {"Name", visitor}, {"AppPackage", kPackage}});
        if (!visit || visit->status != 200)
            return;
        acked.visitors.push_back(visitor);
        const std::string achievement = "a" + std::to_string(round) + "-" + std::to_string(i);
        auto unlocked = client.Post(
            "/API/games/achievement",
            httplib::Params{{"appPackage", kPackage}, {"playerId", player}, {"achievementId", achievement}});
        if (!unlocked || unlocked->status != 200)
            return;
        acked.achievements.push_back(achievement);
    }
}

// Gives the first column of the first row, -1 when there is no row and -2 when the statement
// cannot be prepared. Neither can pass for the count of 1 the test expects. Parameters are
// numbered from 1, hence the `i + 1`.
std::int64_t QuerySqlite(sqlite3* db, const std::string& sql, const std::vector<std::string>& args) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return -2;
    for (std::size_t i = 0; i < args.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
    const std::int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

// Reads the database the killed service left, on either backend. $1, $2, … number the parameters
// in both dialects.
class Inspector {
  public:
    // A failed open is kept as text and not thrown; the caller has to check `Error` before asking
    // anything.
    explicit Inspector(const TestDatabase& database) {
        if (database.Kind() == Backend::Sqlite) {
            if (sqlite3_open(database.Url().c_str(), &sqlite_) != SQLITE_OK)
                error_ = "cannot open the file";
        } else {
            pg_ = PgConnection::Open(database.Url(), error_);
        }
    }
    // Closing a null handle does nothing, so this is also right when PostgreSQL is in use.
    ~Inspector() { sqlite3_close(sqlite_); }
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    const std::string& Error() const { return error_; }
    std::string Integrity() {
        if (sqlite_ == nullptr)
            return "ok";  // the server keeps its own files whole; only the service was killed
        sqlite3_stmt* integrity = nullptr;
        std::string result = "no answer";
        if (sqlite3_prepare_v2(sqlite_, "PRAGMA integrity_check", -1, &integrity, nullptr) == SQLITE_OK &&
            sqlite3_step(integrity) == SQLITE_ROW) {
            // Copied into a string now, because SQLite's text is gone once the statement is
            // finalized.
            result = reinterpret_cast<const char*>(sqlite3_column_text(integrity, 0));
        }
        sqlite3_finalize(integrity);
        return result;
    }
    std::int64_t QueryInt(const std::string& sql, const std::vector<std::string>& args) {
        if (sqlite_ != nullptr)
            return QuerySqlite(sqlite_, sql, args);
        std::vector<PgParam> params(args.begin(), args.end());
        const PgResult result = pg_->Run(sql.c_str(), params);
        // Uses -1 for a failed query or a missing row, so the test can compare without knowing the
        // backend.
        return result.Ok() && result.Rows() == 1 ? result.Int(0, 0) : -1;
    }

  private:
    sqlite3* sqlite_ = nullptr;
    std::unique_ptr<PgConnection> pg_;
    std::string error_;
};

class ServiceCrash : public ::testing::TestWithParam<Backend> {};
RINGBLADE_BOTH_BACKENDS(ServiceCrash);

TEST_P(ServiceCrash, EveryAcknowledgedWriteSurvivesSigkillUnderConcurrentWriters) {
    TempFolder temp;
    TestDatabase database(GetParam(), temp.Path());
    RINGBLADE_REQUIRE_DATABASE(database);
    const std::string& db = database.Url();
    const std::string settings = (temp.Path() / "settings.json").string();
    // All four writers come from one address and stop at the first answer other than 200, so a
    // limit per client would end them before the kill does.
    WriteFile(settings, R"({"rateBurst": 0, "maxConnectionsPerClient": 0})");
    constexpr int kRounds = 30;
    constexpr int kWriters = 4;
    // The fixed seed repeats the same sequence of delays in every run.
    std::mt19937 random(7);
    std::vector<Acknowledged> acked(kWriters);
    int writesChecked = 0;
    // The database is shared by all rounds, so each start has to cope with what the last kill left
    // behind.
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        ServiceProcess process(db, settings);
        const int port = process.WaitForPort();
        ASSERT_GT(port, 0) << "the service did not start on the database left by the last kill";
        std::atomic<bool> stop{false};
        std::vector<Acknowledged> thisRound(kWriters);
        std::vector<std::thread> writers;
        writers.reserve(kWriters);
        // Each writer fills its own slot, so no lock is needed. The slots are read only after the
        // join.
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back(Write, port, w, round, std::ref(stop), std::ref(thisRound[w]));
        // Between 100 and 399 ms, so that the kills fall at different points of the traffic.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 300));
        // The kill comes before `stop`; the other way round the writers could finish their
        // requests and nothing would be interrupted.
        process.Kill();
        stop = true;
        for (auto& thread : writers)
            thread.join();
        for (int w = 0; w < kWriters; ++w) {
            Acknowledged& all = acked[w];
            // The new score replaces the old one without a comparison because later rounds write
            // higher scores. A round without an acknowledged score keeps the earlier value.
            if (thisRound[w].bestScore >= 0)
                all.bestScore = thisRound[w].bestScore;
            all.visitors.insert(all.visitors.end(), thisRound[w].visitors.begin(),
                                thisRound[w].visitors.end());
            all.achievements.insert(all.achievements.end(), thisRound[w].achievements.begin(),
                                    thisRound[w].achievements.end());
        }

        // Opened after the service is dead and closed at the end of the round, before the next
        // service starts.
        Inspector check(database);
        ASSERT_EQ(check.Error(), "");
        EXPECT_EQ(check.Integrity(), "ok");
        for (int w = 0; w < kWriters; ++w) {
            const std::string player = "writer" + std::to_string(w);
            // At least, not equal: the service may have stored 2,000,006 and died before
            // answering, while the writer's last acknowledged score is 2,000,005. A writer with
            // nothing acknowledged compares -1 with -1 and passes.
            EXPECT_GE(check.QueryInt("SELECT best FROM scores WHERE package = $1 AND leaderboard_id = $2 AND "
                                     "player_id = $3",
                                     {kPackage, kFfa, player}),
                      acked[w].bestScore);
            // Goes through the visitors of all rounds so far, so a later kill that damages older
            // rows is caught as well.
            for (const auto& visitor : acked[w].visitors) {
                EXPECT_EQ(
                    check.QueryInt("SELECT COUNT(*) FROM app_players WHERE package = $1 AND player_id = $2",
                                   {kPackage, visitor}),
                    1)
                    << visitor;
            }
            for (const auto& achievement : acked[w].achievements) {
                EXPECT_EQ(
                    check.QueryInt("SELECT COUNT(*) FROM achievements WHERE package = $1 AND player_id = $2 "
                                   "AND achievement_id = $3",
                                   {kPackage, player, achievement}),
                    1)
                    << achievement;
            }
            // Counts this round's writes alone; the collected lists would count the older ones
            // again. The score adds 1 at most, however often it was raised.
            writesChecked +=
                static_cast<int>(thisRound[w].visitors.size() + thisRound[w].achievements.size()) +
                (thisRound[w].bestScore >= 0 ? 1 : 0);
        }
    }
    // More than 120, so on average each writer got more than one write through per round. Without
    // this the test could pass with nothing acknowledged.
    EXPECT_GT(writesChecked, kRounds * kWriters);  // the kills landed among real traffic
}

}  // namespace
}  // namespace service::test
