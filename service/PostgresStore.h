#pragma once
// PostgresStore: the service's storage in a PostgreSQL database that any number of services share.
// Every write is one transaction whose statements cannot race (upserts keyed on the primary keys,
// a best score raised only under the lock of the stored row), so services posting the same player at once
// agree. Rankings are answered from the database alone, so no service keeps state another would
// miss: the top rows are a scan of the (best, first appearance) index, and a position is read from
// prefix counts the writes keep in the same transaction (RankCounts) plus an index count of the
// players tied on the exact score, a cost that does not grow with the number of players.
// Per-client rate-limit buckets live in the database too, on its clock. Thread-safe: each call
// takes a pooled connection.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/PgPool.h"
#include "service/Store.h"

namespace service {

class PostgresStore final : public Store {
    struct Key {};  // only Open() constructs

  public:
    /// The newest schema this program writes; a database at a higher version is refused.
    static constexpr int kSchemaVersion = 2;

    PostgresStore(Key, std::unique_ptr<PgPool> pool);

    /// Connects to `url`, brings the schema up to `upToVersion` (the newest by default; tests ask
    /// for older ones) and keeps up to `connections` connections; null with an error text that
    /// never shows the password.
    static std::unique_ptr<PostgresStore> Open(const std::string& url, std::string& error, int connections,
                                               int upToVersion = kSchemaVersion);

    std::optional<RankingRows> Visit(std::string_view package, std::string_view playerId,
                                     std::string_view name, std::string_view rankingBoard, int limit,
                                     std::int64_t nowMs) override;
    std::optional<ScoreOutcome> ReportScore(std::string_view package, std::string_view playerId,
                                            std::optional<std::string_view> name, std::string_view board,
                                            std::int64_t score, std::int64_t nowMs) override;
    std::optional<bool> UnlockAchievement(std::string_view package, std::string_view playerId,
                                          std::string_view achievementId, std::int64_t nowMs) override;
    std::optional<std::vector<RankedPlayer>> TopScores(std::string_view package, std::string_view board,
                                                       int limit, std::string_view playerId) override;
    std::optional<std::vector<UnlockedAchievement>> Achievements(std::string_view package,
                                                                 std::string_view playerId) override;
    std::optional<PlayerRecord> FindPlayer(std::string_view playerId) override;

    bool Shared() const override { return true; }
    std::optional<bool> SpendToken(std::string_view bucket, std::string_view client, double perSecond,
                                   int burst) override;

  private:
    // Records the player (name, last seen) and their first appearance in `package`; the caller's
    // transaction is open. Answers the player's first-appearance order in the game.
    std::optional<std::int64_t> TouchPlayer(PgConnection& conn, std::string_view playerId,
                                            std::optional<std::string_view> name, std::string_view package,
                                            std::int64_t nowMs);

    std::unique_ptr<PgPool> pool_;
    std::atomic<std::uint64_t> spends_{0};  // prunes refilled buckets now and then
};

}  // namespace service
