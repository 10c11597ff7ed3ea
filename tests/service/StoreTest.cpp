// The store's rankings (kept in memory on SQLite, counted on indexes on PostgreSQL) against a plain
// sort of what was written; and reads that do not wait for a writer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <future>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "service/ServiceLog.h"
#include "service/Store.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using namespace std::chrono_literals;

// Board that Visit is asked to rank in the random run and that gets two of three score reports.
// kOther takes the rest, so a mix-up between boards would show.
constexpr const char* kFfa = "ffa";
constexpr const char* kOther = "other";

// What the tables should say: first appearances and best scores, ranked by sorting.
class Model {
  public:
    // The order of the vector is the tie-break, so a repeated call must leave the first position
    // untouched.
    void Appear(const std::string& package, const std::string& id) {
        auto& order = appearances_[package];
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    }
    // Registers the player before the score, because Ranking walks only the appearance list and
    // would miss a scored player who is not on it.
    void Score(const std::string& package, const std::string& board, const std::string& id, std::int64_t s) {
        Appear(package, id);
        auto& best = best_[{package, board}];
        // The count check keeps a first score as it is: a first -5 stays -5, where the map's
        // default 0 would win the max. The right side is evaluated before the left-hand best[id]
        // inserts the key, so count still tells a first score from a later one.
        best[id] = std::max(best.count(id) ? best[id] : s, s);
    }
    // Scored players best first, then (when `withUnscored`) the rest, ties by first appearance.
    std::vector<std::string> Ranking(const std::string& package, const std::string& board,
                                     bool withUnscored) const {
        std::vector<std::string> ids;
        // Ranking is const, so it looks up with count and at rather than operator[]. An unknown
        // package or board gives an empty list, not an error.
        const auto order =
            appearances_.count(package) ? appearances_.at(package) : std::vector<std::string>{};
        const auto best = best_.count({package, board}) ? best_.at({package, board})
                                                        : std::map<std::string, std::int64_t>{};
        for (const auto& id : order) {
            if (withUnscored || best.count(id))
                ids.push_back(id);
        }
        // Each id comes from order, so find never reaches the end here and the iterators compare
        // as first-appearance positions.
        const auto seq = [&](const std::string& id) { return std::find(order.begin(), order.end(), id); };
        // With appearances c, a, b and scores a=5, b=5, the result is a, b, c: scored players go
        // ahead of c, and the tie falls to a, who appeared first. Without unscored players it is
        // a, b.
        std::stable_sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
            const bool as = best.count(a) > 0, bs = best.count(b) > 0;
            if (as != bs)
                return as;
            if (as && best.at(a) != best.at(b))
                return best.at(a) > best.at(b);
            return seq(a) < seq(b);
        });
        return ids;
    }

  private:
    std::map<std::string, std::vector<std::string>> appearances_;
    // Keyed by package and board together, so the same player holds a separate best score on each
    // board of each package.
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::int64_t>> best_;
};

// Positions start at 1. An id that is not in the ranking gets size + 1: in {p3, p1}, p1 is 2 and
// p9 is 3.
std::size_t PositionOf(const std::vector<std::string>& ranking, const std::string& id) {
    return static_cast<std::size_t>(std::find(ranking.begin(), ranking.end(), id) - ranking.begin()) + 1;
}

class StoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    // A skip or a fatal failure raised here returns from SetUp, and GoogleTest then does not run
    // the test body, so the tests can use database_ without a check.
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), temp_.Path());
        RINGBLADE_REQUIRE_DATABASE(*database_);
    }
    // Declared before database_ and so destroyed after it: the folder of the SQLite file outlasts
    // the database object.
    TempFolder temp_;
    std::unique_ptr<TestDatabase> database_;
};
RINGBLADE_BOTH_BACKENDS(StoreTest);

// Sends each write to the store and to Model, then compares what the store ranks with the model's
// sort. Thirty player ids over two packages and two boards make repeats, ties and unscored players
// frequent.
TEST_P(StoreTest, RankingsMatchAPlainSortThroughRandomWritesAndAReopen) {
    const std::string path = database_->Url();
    std::string error;
    auto store = Store::Open(path, error);
    ASSERT_TRUE(store) << error;
    // PostgreSQL counts keys under their byte prefixes: first appearances from just below 2^16 on
    // cross a boundary of two prefix levels during the run.
    if (GetParam() == Backend::Postgres) {
        // Has to follow Store::Open, since the test's schema starts out empty, and come before the
        // first write, so that every appearance is numbered from here on.
        ASSERT_TRUE(database_->Exec("ALTER TABLE app_players ALTER COLUMN seq RESTART WITH 65300"));
    }
    Model model;
    // Holds player ids without the package: a name given under com.a is expected to show under
    // com.b as well.
    std::set<std::string> named;  // players seen only through achievements have no name yet
    // The fixed seed makes every run take the same steps, so a failing step number can be
    // reproduced. Adding or moving a pick call changes all the steps after it.
    std::mt19937 random(20261223);
    // Returns 0 to n - 1; n must be above zero.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string packages[] = {"com.a", "com.b"};
    constexpr int kLimit = 6;

    // Takes store by reference and so keeps working after the reopen. A failed ASSERT in here
    // leaves only the lambda, and the run goes on.
    const auto checkBoard = [&](const std::string& package, const std::string& board,
                                const std::string& asker) {
        const auto rows = store->TopScores(package, board, kLimit, asker);
        ASSERT_TRUE(rows);
        const auto expected = model.Ranking(package, board, false);
        std::vector<std::string> top;
        for (const auto& row : *rows) {
            EXPECT_EQ(static_cast<std::size_t>(row.position), PositionOf(expected, row.playerId));
            // The asker's own row may lie past the limit. At position 9 its number is checked
            // above, but it does not belong in the list of the first six.
            if (row.position <= kLimit)
                top.push_back(row.playerId);
        }
        EXPECT_EQ(
            top, std::vector<std::string>(expected.begin(),
                                          expected.begin() + std::min<std::size_t>(kLimit, expected.size())));
    };

    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const std::string package = packages[pick(2)];
        const std::string id = "p" + std::to_string(pick(30));
        switch (pick(5)) {
            case 0: {  // the leaderboard panel
                const auto rows = store->Visit(package, id, "name " + id, kFfa, kLimit, step);
                ASSERT_TRUE(rows);
                named.insert(id);
                // The visit itself counts as an appearance, so the model must know the player
                // before the expected ranking is taken.
                model.Appear(package, id);
                const auto expected = model.Ranking(package, kFfa, true);
                std::vector<std::string> top;
                for (const auto& row : rows->top) {
                    top.push_back(row.playerId);
                    EXPECT_EQ(row.name, named.count(row.playerId) ? "name " + row.playerId : "");
                }
                EXPECT_EQ(top, std::vector<std::string>(
                                   expected.begin(),
                                   expected.begin() + std::min<std::size_t>(kLimit, expected.size())));
                // Compared with the full ranking, not the first six, so the position is checked
                // for a visitor far down the list too.
                EXPECT_EQ(static_cast<std::size_t>(rows->ownPosition), PositionOf(expected, id));
                break;
            }
            case 1:
            case 2: {  // scores, mostly on the ranking board
                const std::string board = pick(3) == 0 ? kOther : kFfa;
                // Mostly small scores, many tied; some spread over every byte of a score's range.
                const std::int64_t score =
                    pick(4) == 0 ? static_cast<std::int64_t>(pick(12)) << (8 * pick(7)) : pick(12);
                // The largest score is 11 << 48, which fits a signed 64-bit integer, so no score
                // here overflows or turns negative.
                ASSERT_TRUE(store->ReportScore(package, id, "name " + id, board, score, step));
                model.Score(package, board, id, score);
                named.insert(id);
                break;
            }
            case 3:  // seen without a score
                ASSERT_TRUE(store->UnlockAchievement(package, id, "a", step));
                // The player joins the appearance order but not `named`: an unlock passes no name
                // to the store.
                model.Appear(package, id);
                break;
            case 4:
                checkBoard(package, pick(2) == 0 ? kOther : kFfa, id);
                break;
        }
        // The old store is closed before the same database is opened again. The model is kept, so
        // the remaining steps check both the rebuilt rankings and the writes added on top of them.
        if (step == 300) {  // the rankings are built again from the tables
            store.reset();
            store = Store::Open(path, error);
            ASSERT_TRUE(store) << error;
        }
    }
    for (const auto& package : packages) {
        for (const char* board : {kFfa, kOther})
            checkBoard(package, board, "p7");
    }
}

TEST_P(StoreTest, ReadsAnswerWhileAWriteWaitsForTheDatabase) {
    ServiceLog::SetSink([](LogLevel, std::string_view) {});
    const std::string path = database_->Url();
    std::string error;
    auto store = Store::Open(path, error);
    ASSERT_TRUE(store) << error;
    // Player pN scores N, so p19 leads until the blocked write brings in 99.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(store->ReportScore("com.a", "p" + std::to_string(i), "P", kFfa, i, i));
    ASSERT_TRUE(store->TopScores("com.a", kFfa, 10, ""));

    // Another program holds the write lock; the store's next write waits for it.
    sqlite3* other = nullptr;
    if (GetParam() == Backend::Sqlite) {
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would lock nothing until its first
        // statement.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        // EXCLUSIVE lets readers through and holds every writer of the table.
        ASSERT_TRUE(database_->Exec("BEGIN; LOCK TABLE scores IN EXCLUSIVE MODE"));
    }
    // launch::async forces a thread of its own. A deferred call would not start before get, and
    // nothing would be waiting for the lock.
    auto write = std::async(std::launch::async,
                            [&] { return store->ReportScore("com.a", "late", "L", kFfa, 99, 99); });
    std::this_thread::sleep_for(200ms);

    const auto board = store->TopScores("com.a", kFfa, 10, "p3");
    const auto achievements = store->Achievements("com.a", "p3");
    const auto player = store->FindPlayer("p3");
    EXPECT_EQ(write.wait_for(0s), std::future_status::timeout);  // the reads did not queue behind it
    ASSERT_TRUE(board);
    // The pending score of 99 is not visible yet, so p19 with 19 is still first.
    EXPECT_EQ(board->front().playerId, "p19");
    EXPECT_TRUE(achievements);
    EXPECT_TRUE(player);

    if (other != nullptr) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    } else {
        // Ends the transaction that the earlier Exec left open on the same connection, which
        // releases the table lock.
        ASSERT_TRUE(database_->Exec("ROLLBACK"));
    }
    // Must come after the lock is released, because get blocks until the write has finished.
    const auto written = write.get();
    ASSERT_TRUE(written);
    EXPECT_EQ(store->TopScores("com.a", kFfa, 1, "")->front().playerId, "late");
    ServiceLog::SetSink({});
}

}  // namespace
}  // namespace service::test
