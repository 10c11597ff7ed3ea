#pragma once
// SqliteStore: the service's storage in one SQLite file. Every write runs in one transaction on the
// one writer connection; every value is a bound parameter. Reads run on a pool of WAL readers beside
// the writer. Rankings are kept in memory, loaded from the tables on first use and updated after each
// commit, so a position costs the same with a thousand players as with a million; the database file
// must therefore have no other writer while the store is open. Thread-safe.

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
#include "service/Store.h"

namespace service {

class SqliteStore final : public Store {
    struct Key {};  // only Open() constructs

  public:
    /// The newest schema this program writes; a file at a higher version is refused.
    static constexpr int kSchemaVersion = 1;

    SqliteStore(Key, std::unique_ptr<Database> db, const std::string& path, int readers);

    /// Opens the file in WAL mode and brings its schema up to date; null with an error text.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error, int readers = 8);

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
