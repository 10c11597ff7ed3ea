#pragma once
// Store: the service's SQLite storage (players, their appearances per game, best scores per
// leaderboard, unlocked achievements). Every write runs in one transaction; every value is a bound
// parameter. Thread-safe: calls are serialised on one connection. Results are empty on a storage
// error, which the caller answers as a server error.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Database.h"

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

class Store {
    struct Key {};  // only Open() constructs

  public:
    Store(Key, std::unique_ptr<Database> db) : db_(std::move(db)) {}

    /// Opens the file in WAL mode and creates the tables when missing; null with an error text.
    static std::unique_ptr<Store> Open(const std::string& path, std::string& error);

    /// Records a leaderboard visit (name, last seen, first appearance in the game) and, in the same
    /// transaction, reads the ranking by best score on `rankingBoard`.
    std::optional<RankingRows> Visit(std::string_view package, std::string_view playerId,
                                     std::string_view name, std::string_view rankingBoard, int limit,
                                     std::int64_t nowMs);

    /// Keeps the higher of the stored best and `score`. A missing `name` leaves the stored name.
    std::optional<ScoreOutcome> ReportScore(std::string_view package, std::string_view playerId,
                                            std::optional<std::string_view> name, std::string_view board,
                                            std::int64_t score, std::int64_t nowMs);

    /// True when newly unlocked, false when it already was.
    std::optional<bool> UnlockAchievement(std::string_view package, std::string_view playerId,
                                          std::string_view achievementId, std::int64_t nowMs);

    /// Players with a score on `board`, best first; `playerId`'s own row is added when outside the top.
    std::optional<std::vector<RankedPlayer>> TopScores(std::string_view package, std::string_view board,
                                                       int limit, std::string_view playerId);

    std::optional<std::vector<UnlockedAchievement>> Achievements(std::string_view package,
                                                                 std::string_view playerId);

    std::optional<PlayerRecord> FindPlayer(std::string_view playerId);

  private:
    bool TouchPlayer(std::string_view playerId, std::optional<std::string_view> name,
                     std::string_view package, std::int64_t nowMs);

    std::mutex mutex_;
    std::unique_ptr<Database> db_;
};

}  // namespace service
