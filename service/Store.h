#pragma once
// Store: the service's SQLite storage (players, their appearances per game, best scores per
// leaderboard, unlocked achievements). Every write runs in one transaction on the one writer
// connection; every value is a bound parameter. Reads run on a pool of WAL readers beside the writer.
// Rankings are kept in memory, loaded from the tables on first use and updated after each commit,
// so a position costs the same with a thousand players as with a million; the database file must
// therefore have no other writer while the store is open. Thread-safe. Results are empty on a storage
// error, which the caller answers as a server error.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/Database.h"
#include "service/RankedSet.h"
#include "service/ReaderPool.h"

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
    Store(Key, std::unique_ptr<Database> db, const std::string& path);

    /// Opens the file in WAL mode and creates the tables when missing; null with an error text.
    static std::unique_ptr<Store> Open(const std::string& path, std::string& error);

    /// Records a leaderboard visit (name, last seen, first appearance in the game), then answers the
    /// ranking by best score on `rankingBoard`, the visit included.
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
    // One leaderboard of one game: the scored players by best (ties by first appearance) and, for
    // the ranking the leaderboard panel shows, the unscored players by first appearance.
    struct Board {
        RankedSet scored;
        std::optional<RankedSet> unscored;
    };
    using BoardKey = std::pair<std::string, std::string>;  // package, leaderboard id

    struct Touch {
        std::int64_t seq = 0;   // the player's first-appearance order in the game
        bool appeared = false;  // this call was that first appearance
    };
    // Writer-side helpers: the caller holds writeMutex_.
    std::optional<Touch> TouchPlayer(std::string_view playerId, std::optional<std::string_view> name,
                                     std::string_view package, std::int64_t nowMs);
    void NoteAppearance(std::string_view package, std::string_view playerId, std::int64_t seq);
    bool LoadBoard(std::string_view package, std::string_view board, bool withUnscored);

    bool HasBoard(std::string_view package, std::string_view board, bool withUnscored) const;
    // The given rows' names, read on a pooled reader; false on a storage error.
    bool FillNames(std::vector<RankedPlayer>& rows);

    std::mutex writeMutex_;
    std::unique_ptr<Database> db_;  // the writer
    ReaderPool readers_;
    mutable std::shared_mutex boardsMutex_;
    std::map<BoardKey, Board> boards_;
};

}  // namespace service
