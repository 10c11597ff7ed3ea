#pragma once
// Store: the service's storage (players, their appearances per game, best scores per leaderboard,
// unlocked achievements) behind one interface with two backends, chosen by the database setting:
// a file path opens SQLite (SqliteStore, one service per file), a postgresql:// URL opens PostgreSQL
// (PostgresStore, any number of services over one database). Thread-safe. Results are empty on a
// storage error, which the caller answers as a server error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

struct RankedPlayer {
    std::string playerId;
    std::string name;
    std::optional<std::int64_t> best;  // best score on the ranking leaderboard, none without scores
    int position = 0;                  // 1 = first
};

struct RankingRows {
    std::vector<RankedPlayer> top;  // the first `limit` positions in order
    int ownPosition = 0;            // the asking player's position (always known after a visit)
};

struct ScoreOutcome {
    std::int64_t best = 0;
    bool improved = false;  // the report raised (or set) the stored best
};

struct PlayerRecord {
    std::string id;
    std::string name;
    std::int64_t firstSeenMs = 0;
    std::int64_t lastSeenMs = 0;
};

struct UnlockedAchievement {
    std::string achievementId;
    std::int64_t unlockedAtMs = 0;
};

struct StoreOptions {
    int connections = 8;  // PostgreSQL connections per service (SQLite: pooled readers)
};

class Store {
  public:
    virtual ~Store() = default;

    /// Opens `database` (a file path, or a postgresql:// or postgres:// URL), bringing its schema
    /// up to date; null with an error text, also when the schema is newer than this program knows.
    static std::unique_ptr<Store> Open(const std::string& database, std::string& error,
                                       const StoreOptions& options = {});

    /// Records a leaderboard visit (name, last seen, first appearance in the game), then answers the
    /// ranking by best score on `rankingBoard`, the visit included.
    virtual std::optional<RankingRows> Visit(std::string_view package, std::string_view playerId,
                                             std::string_view name, std::string_view rankingBoard, int limit,
                                             std::int64_t nowMs) = 0;

    /// Keeps the higher of the stored best and `score`. A missing `name` leaves the stored name.
    virtual std::optional<ScoreOutcome> ReportScore(std::string_view package, std::string_view playerId,
                                                    std::optional<std::string_view> name,
                                                    std::string_view board, std::int64_t score,
                                                    std::int64_t nowMs) = 0;

    /// True when newly unlocked, false when it already was.
    virtual std::optional<bool> UnlockAchievement(std::string_view package, std::string_view playerId,
                                                  std::string_view achievementId, std::int64_t nowMs) = 0;

    /// Players with a score on `board`, best first; `playerId`'s own row is added when outside the top.
    virtual std::optional<std::vector<RankedPlayer>> TopScores(std::string_view package,
                                                               std::string_view board, int limit,
                                                               std::string_view playerId) = 0;

    virtual std::optional<std::vector<UnlockedAchievement>> Achievements(std::string_view package,
                                                                         std::string_view playerId) = 0;

    virtual std::optional<PlayerRecord> FindPlayer(std::string_view playerId) = 0;

    /// True when other services may share this storage, so per-client limits must be kept in it.
    virtual bool Shared() const { return false; }

    /// Spends one token of `client`'s bucket `bucket` (`burst` tokens, refilled at `perSecond`),
    /// kept in the storage so every service over it sees the same bucket. True when a token was
    /// left, nothing on a storage error or when the backend keeps no buckets (not Shared()).
    virtual std::optional<bool> SpendToken(std::string_view bucket, std::string_view client, double perSecond,
                                           int burst) {
        (void)bucket, (void)client, (void)perSecond, (void)burst;
        return std::nullopt;
    }
};

}  // namespace service
