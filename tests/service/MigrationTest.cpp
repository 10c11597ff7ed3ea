// Schema versions on both backends: an empty database gets the newest schema, a database of the
// previous schema is brought up to date keeping its rows and their ranking, and one written by a
// newer service is refused, untouched.

#include <sqlite3.h>

#include "service/PostgresStore.h"
#include "service/ServiceLog.h"
#include "service/SqliteStore.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

constexpr const char* kMigrationPackage = "com.ringblade.game";
constexpr const char* kMigrationFfa = "leaderboard_ffa_game_mode_high_score";

// Rows as the previous schema holds them (scores carry no first-appearance order there).
// Appearance order a, b, c, d; c and a tie on 900, a appeared first; b has no score.
constexpr const char* kPreviousRows = R"sql(
INSERT INTO players (id, name, first_seen, last_seen) VALUES
    ('a', 'Ann', 1, 1), ('b', 'Bo', 2, 2), ('c', 'Cy', 3, 3), ('d', 'Di', 4, 4);
INSERT INTO app_players (package, player_id, first_seen) VALUES
    ('com.ringblade.game', 'a', 1), ('com.ringblade.game', 'b', 2),
    ('com.ringblade.game', 'c', 3), ('com.ringblade.game', 'd', 4);
INSERT INTO scores (package, leaderboard_id, player_id, best, reported_at) VALUES
    ('com.ringblade.game', 'leaderboard_ffa_game_mode_high_score', 'c', 900, 5),
    ('com.ringblade.game', 'leaderboard_ffa_game_mode_high_score', 'a', 900, 6),
    ('com.ringblade.game', 'leaderboard_ffa_game_mode_high_score', 'd', 100, 7);
INSERT INTO achievements (package, player_id, achievement_id, unlocked_at) VALUES
    ('com.ringblade.game', 'b', 'first_match', 8);
)sql";

class MigrationTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), temp_.Path());
        RINGBLADE_REQUIRE_DATABASE(*database_);
        ServiceLog::SetSink([this](LogLevel, std::string_view line) { log_ += std::string(line) + "\n"; });
    }
    void TearDown() override { ServiceLog::SetSink({}); }

    // SQL text of the test's own against the database outside the store.
    bool Exec(const char* sql) {
        if (GetParam() == Backend::Postgres)
            return database_->Exec(sql);
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(database_->Url().c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    // The database at the schema before this program's newest, through the store's own steps.
    bool WritePreviousSchema() {
        std::string error;
        if (GetParam() == Backend::Postgres)
            return PostgresStore::Open(database_->Url(), error, 1, PostgresStore::kSchemaVersion - 1) !=
                   nullptr;
        // The newest SQLite schema is the first versioned one; its predecessor is a file of the same
        // tables from before versions (user_version 0).
        return SqliteStore::Open(database_->Url(), error) != nullptr && Exec("PRAGMA user_version = 0");
    }

    static int NewestVersion() {
        return GetParam() == Backend::Postgres ? PostgresStore::kSchemaVersion : SqliteStore::kSchemaVersion;
    }

    TempFolder temp_;
    std::unique_ptr<TestDatabase> database_;
    std::string log_;
};
RINGBLADE_BOTH_BACKENDS(MigrationTest);

TEST_P(MigrationTest, AnEmptyDatabaseGetsTheNewestSchemaOnce) {
    std::string error;
    ASSERT_TRUE(Store::Open(database_->Url(), error)) << error;
    EXPECT_NE(log_.find(fmt::format("database schema at version {} (was 0)", NewestVersion())),
              std::string::npos)
        << log_;
    log_.clear();
    auto again = Store::Open(database_->Url(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(log_.find("database schema"), std::string::npos) << log_;  // nothing left to apply
    EXPECT_TRUE(again->ReportScore(kMigrationPackage, "p", "P", kMigrationFfa, 5, 1));
}

TEST_P(MigrationTest, ThePreviousSchemaIsBroughtUpToDateKeepingItsRowsAndTheirOrder) {
    ASSERT_TRUE(WritePreviousSchema());
    ASSERT_TRUE(Exec(kPreviousRows));
    std::string error;
    auto store = Store::Open(database_->Url(), error);
    ASSERT_TRUE(store) << error;

    const auto board = store->TopScores(kMigrationPackage, kMigrationFfa, 10, "");
    ASSERT_TRUE(board);
    std::vector<std::string> scored;
    for (const auto& row : *board)
        scored.push_back(row.playerId + ":" + std::to_string(row.position));
    EXPECT_EQ(scored, (std::vector<std::string>{"a:1", "c:2", "d:3"}));
    const auto visit = store->Visit(kMigrationPackage, "b", "Bo", kMigrationFfa, 10, 9);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->ownPosition, 4);
    ASSERT_EQ(visit->top.size(), 4u);
    EXPECT_EQ(visit->top[0].name, "Ann");
    EXPECT_EQ(visit->top[3].playerId, "b");
    const auto achievements = store->Achievements(kMigrationPackage, "b");
    ASSERT_TRUE(achievements);
    ASSERT_EQ(achievements->size(), 1u);
    // Later writes rank with the migrated rows: e, a newcomer, ties a and c and comes after them.
    ASSERT_TRUE(store->ReportScore(kMigrationPackage, "e", "Ed", kMigrationFfa, 900, 10));
    EXPECT_EQ(store->TopScores(kMigrationPackage, kMigrationFfa, 1, "e")->back().position, 3);
}

TEST_P(MigrationTest, ASchemaNewerThanTheServiceIsRefusedAndLeftAlone) {
    {
        std::string error;
        auto store = Store::Open(database_->Url(), error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->ReportScore(kMigrationPackage, "kept", "Kept", kMigrationFfa, 77, 1));
    }
    ASSERT_TRUE(Exec(GetParam() == Backend::Postgres ? "UPDATE schema_version SET version = 99"
                                                     : "PRAGMA user_version = 99"));
    Config config;
    config.dbPath = database_->Url();
    config.contentDir = RINGBLADE_SERVICE_CONTENT_DIR;
    config.filesDir = RINGBLADE_SERVICE_FILES_DIR;
    Service newer(config);
    const auto started = newer.Start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.error.find("schema version 99, newer than this service's"), std::string::npos)
        << started.error;

    const std::string back = GetParam() == Backend::Postgres
                                 ? fmt::format("UPDATE schema_version SET version = {}", NewestVersion())
                                 : fmt::format("PRAGMA user_version = {}", NewestVersion());
    ASSERT_TRUE(Exec(back.c_str()));
    std::string error;
    auto store = Store::Open(database_->Url(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->TopScores(kMigrationPackage, kMigrationFfa, 1, "")->front().best, 77);
}

}  // namespace
}  // namespace service::test
