/*
 * Keeps players, best scores and achievements in a SQLite file and answers rankings from ordered
 * sets held in memory. A write takes writeMutex_, runs TouchPlayer and its own statement in one
 * transaction, commits, and only then changes boards_, so memory never shows a row that failed to
 * commit. LoadBoard fills a board from the tables on first use. Ranking reads copy rows under a
 * shared boardsMutex_ and fetch names from a pooled reader after letting it go. Where both mutexes
 * are held, writeMutex_ is taken first; keep that order, or two threads can deadlock.
 */
#include "service/SqliteStore.h"

#include "service/ServiceLog.h"

#include <algorithm>
#include <iterator>

namespace service {
namespace {

// Schema migrations: entry i brings a file from version i to i + 1. Version 1 is the first
// versioned schema; its IF NOT EXISTS also adopts the tables of files written before versions.
constexpr const char* kSqliteMigrations[] = {R"sql(
CREATE TABLE IF NOT EXISTS players (
    id         TEXT PRIMARY KEY,
    name       TEXT NOT NULL,
    first_seen INTEGER NOT NULL,
    last_seen  INTEGER NOT NULL
);
-- seq orders players by their first appearance in a game; AUTOINCREMENT never reuses a value.
CREATE TABLE IF NOT EXISTS app_players (
    seq        INTEGER PRIMARY KEY AUTOINCREMENT,
    package    TEXT NOT NULL,
    player_id  TEXT NOT NULL REFERENCES players(id),
    first_seen INTEGER NOT NULL,
    UNIQUE (package, player_id)
);
CREATE TABLE IF NOT EXISTS scores (
    package        TEXT NOT NULL,
    leaderboard_id TEXT NOT NULL,
    player_id      TEXT NOT NULL REFERENCES players(id),
    best           INTEGER NOT NULL,
    reported_at    INTEGER NOT NULL,
    PRIMARY KEY (package, leaderboard_id, player_id)
);
CREATE INDEX IF NOT EXISTS scores_by_best ON scores (package, leaderboard_id, best DESC);
CREATE TABLE IF NOT EXISTS achievements (
    package        TEXT NOT NULL,
    player_id      TEXT NOT NULL REFERENCES players(id),
    achievement_id TEXT NOT NULL,
    unlocked_at    INTEGER NOT NULL,
    PRIMARY KEY (package, player_id, achievement_id)
);
)sql"};
// Raising kSchemaVersion without adding a migration, or the reverse, stops the build, so the loop
// in MigrateSqlite can index the array up to that version.
static_assert(std::size(kSqliteMigrations) == SqliteStore::kSchemaVersion);

// A null ?2 means the caller has no name, and the stored one stays. The update repeats ?2 rather
// than using excluded.name, which would already hold the insert's fallback value. MAX keeps
// last_seen from moving back when a call arrives with an older time, and first_seen is not touched
// after the insert.
constexpr const char* kUpsertPlayer = R"sql(
INSERT INTO players (id, name, first_seen, last_seen) VALUES (?1, COALESCE(?2, ''), ?3, ?3)
ON CONFLICT (id) DO UPDATE SET name = COALESCE(?2, players.name), last_seen = MAX(players.last_seen, ?3)
)sql";

// DO NOTHING keeps the first seq and first_seen of a returning player, and leaves the change count
// at 0, which TouchPlayer reads as "not new".
constexpr const char* kAppear = R"sql(
INSERT INTO app_players (package, player_id, first_seen) VALUES (?1, ?2, ?3)
ON CONFLICT (package, player_id) DO NOTHING
)sql";

constexpr const char* kSeq = "SELECT seq FROM app_players WHERE package = ?1 AND player_id = ?2";

// A leaderboard's scored players with their first-appearance order, to build its ranking.
constexpr const char* kLoadScored = R"sql(
SELECT s.player_id, s.best, ap.seq FROM scores s
JOIN app_players ap ON ap.package = s.package AND ap.player_id = s.player_id
WHERE s.package = ?1 AND s.leaderboard_id = ?2
)sql";

// The complement of kLoadScored: together they place each player of the game in exactly one of a
// board's two sets.
constexpr const char* kLoadUnscored = R"sql(
SELECT ap.player_id, ap.seq FROM app_players ap
WHERE ap.package = ?1 AND NOT EXISTS (
    SELECT 1 FROM scores s WHERE s.package = ap.package AND s.leaderboard_id = ?2 AND s.player_id = ap.player_id)
)sql";

// A cheap probe that lets TopScores turn away boards without scores before it needs the writer.
constexpr const char* kAnyScore = "SELECT 1 FROM scores WHERE package = ?1 AND leaderboard_id = ?2 LIMIT 1";

constexpr const char* kName = "SELECT name FROM players WHERE id = ?1";

// Best first, ties by first appearance.
RankedSet::Key ScoredKey(std::int64_t best, std::int64_t seq) {
    // Sets order by ascending key, so negating the score puts the highest first. Scores 900 (seq
    // 4), 900 (seq 7) and 850 (seq 1) become {-900, 4}, {-900, 7} and {-850, 1}, already in
    // ranking order. Readers negate key.first again to get the score back.
    return {-best, seq};
}

// The strict comparison means an equal score changes nothing, not even reported_at, and so does
// not count as an improvement. With 500 stored, reporting 500 or 400 changes no row, while 501
// replaces both columns.
constexpr const char* kReportScore = R"sql(
INSERT INTO scores (package, leaderboard_id, player_id, best, reported_at) VALUES (?1, ?2, ?3, ?4, ?5)
ON CONFLICT (package, leaderboard_id, player_id)
DO UPDATE SET best = excluded.best, reported_at = excluded.reported_at WHERE excluded.best > scores.best
)sql";

constexpr const char* kReadBest = R"sql(
SELECT best FROM scores WHERE package = ?1 AND leaderboard_id = ?2 AND player_id = ?3
)sql";

// A repeated unlock keeps the first unlocked_at and changes no row, which is how UnlockAchievement
// tells new from old.
constexpr const char* kUnlock = R"sql(
INSERT INTO achievements (package, player_id, achievement_id, unlocked_at) VALUES (?1, ?2, ?3, ?4)
ON CONFLICT (package, player_id, achievement_id) DO NOTHING
)sql";

// The id breaks ties between achievements unlocked in the same millisecond, so the order is stable
// from call to call.
constexpr const char* kAchievements = R"sql(
SELECT achievement_id, unlocked_at FROM achievements WHERE package = ?1 AND player_id = ?2
ORDER BY unlocked_at, achievement_id
)sql";

constexpr const char* kFindPlayer = "SELECT id, name, first_seen, last_seen FROM players WHERE id = ?1";

// Brings the schema from the version stored in the file up to kSchemaVersion in a single
// transaction. The steps and the new version number commit together, so a failure midway cannot
// leave a file whose number disagrees with its tables. Each failure returns before Commit with the
// reason in error.
bool MigrateSqlite(Database& db, std::string& error) {
    // Read and migrate under the write lock, so two programs opening a fresh file at once cannot
    // both apply the same step.
    Transaction tx(db);
    Statement* version = tx.Began() ? db.Prepare("PRAGMA user_version") : nullptr;
    if (version == nullptr || !version->Step()) {
        error = "cannot read the schema version: " + db.LastError();
        return false;
    }
    const std::int64_t found = version->Int(0);
    // Ends the read before the schema statements and the commit that follow on this connection.
    version->Reset();
    if (found > SqliteStore::kSchemaVersion) {
        error = fmt::format(
            "the database has schema version {}, newer than this service's {}; "
            "it was written by a newer service",
            found, SqliteStore::kSchemaVersion);
        return false;
    }
    // A file that never had a version reads as 0 and runs every step; one at version 1 runs none.
    // The max keeps a negative stored number from indexing before the array.
    for (std::int64_t step = std::max<std::int64_t>(0, found); step < SqliteStore::kSchemaVersion; ++step) {
        if (!db.Exec(kSqliteMigrations[step])) {
            error = fmt::format("cannot migrate the schema to version {}: {}", step + 1, db.LastError());
            return false;
        }
    }
    // PRAGMA takes no bound parameters; the version is this program's own constant.
    const std::string setVersion = fmt::format("PRAGMA user_version = {}", SqliteStore::kSchemaVersion);
    // A file already at the current version is left unwritten.
    if (found != SqliteStore::kSchemaVersion && !db.Exec(setVersion.c_str())) {
        error = "cannot record the schema version: " + db.LastError();
        return false;
    }
    if (!tx.Commit()) {
        error = "cannot commit the schema: " + db.LastError();
        return false;
    }
    if (found != SqliteStore::kSchemaVersion)
        ServiceLog::Info("database schema at version {} (was {})", SqliteStore::kSchemaVersion, found);
    return true;
}

}  // namespace

// Each stage that fails returns null with error set, and the store object is built only once the
// file is fully usable.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error, int readers) {
    auto db = Database::Open(path, error);
    if (!db)
        return nullptr;
    // WAL lets the pooled readers (and a backup) work beside the writer; NORMAL is durable in WAL
    // except for the last commits on power loss, which a leaderboard can afford.
    if (!db->Exec("PRAGMA journal_mode = WAL") || !db->Exec("PRAGMA synchronous = NORMAL") ||
        !db->Exec("PRAGMA foreign_keys = ON") || !db->Exec("PRAGMA busy_timeout = 5000")) {
        error = db->LastError();
        return nullptr;
    }
    if (!MigrateSqlite(*db, error))
        return nullptr;
    // make_unique needs a public constructor; the private Key type is what keeps other code from
    // calling it.
    return std::make_unique<SqliteStore>(Key{}, std::move(db), path, readers);
}

// The clamp comes before the cast, since a negative count would turn into a huge size_t. A setting
// of 0 or -3 gives one reader.
SqliteStore::SqliteStore(Key, std::unique_ptr<Database> db, const std::string& path, int readers)
    : db_(std::move(db)), readers_(path, static_cast<std::size_t>(std::max(1, readers))) {}

// Runs inside the caller's open transaction and never commits; on nullopt the caller must leave
// without committing. The players row goes in first because app_players refers to it by foreign
// key.
std::optional<SqliteStore::Touch> SqliteStore::TouchPlayer(std::string_view playerId,
                                                           std::optional<std::string_view> name,
                                                           std::string_view package, std::int64_t nowMs) {
    Statement* upsert = db_->Prepare(kUpsertPlayer);
    if (upsert == nullptr)
        return std::nullopt;
    upsert->Bind(1, playerId).Bind(3, nowMs);
    if (name) {
        upsert->Bind(2, *name);
    } else {
        upsert->BindNull(2);
    }
    if (!upsert->Run())
        return std::nullopt;
    Statement* appear = db_->Prepare(kAppear);
    if (appear == nullptr || !appear->Bind(1, package).Bind(2, playerId).Bind(3, nowMs).Run())
        return std::nullopt;
    Touch touch;
    // Changes() reports on the latest write, so it has to be read before another one runs: 1 for a
    // first appearance, 0 when the row was there.
    touch.appeared = db_->Changes() > 0;
    // The insert may have done nothing, so seq is looked up either way rather than taken from the
    // last inserted row.
    Statement* seq = db_->Prepare(kSeq);
    if (seq == nullptr || !seq->Bind(1, package).Bind(2, playerId).Step())
        return std::nullopt;
    touch.seq = seq->Int(0);
    seq->Reset();
    return touch;
}

// Adds a new player to the unscored set of every loaded board of the game. Call it only after the
// commit. Boards not loaded yet need nothing, as LoadBoard will read the player from app_players.
void SqliteStore::NoteAppearance(std::string_view package, std::string_view playerId, std::int64_t seq) {
    std::unique_lock lock(boardsMutex_);
    const std::string id(playerId);
    // Keys sort by package and then leaderboard id, so one game's boards lie side by side and the
    // walk can stop at the first other package.
    for (auto it = boards_.lower_bound({std::string(package), std::string()});
         it != boards_.end() && it->first.first == package; ++it) {
        // seq alone decides the order and is unique, so the key's second half stays 0. LoadBoard
        // uses the same form.
        if (it->second.unscored)
            it->second.unscored->Put(id, {seq, 0});
    }
}

// A true answer stays true after the lock is released, because entries of boards_ are added but
// never removed.
bool SqliteStore::HasBoard(std::string_view package, std::string_view board, bool withUnscored) const {
    std::shared_lock lock(boardsMutex_);
    const auto it = boards_.find({std::string(package), std::string(board)});
    return it != boards_.end() && (!withUnscored || it->second.unscored);
}

// Loads only the halves that are absent. If TopScores loaded the scored set earlier, a later Visit
// reads just the unscored one. The caller's writeMutex_ spans the table read and the publishing
// below, so no score can commit in between and be missed, and no second thread loads the same
// board.
bool SqliteStore::LoadBoard(std::string_view package, std::string_view board, bool withUnscored) {
    const BoardKey key{std::string(package), std::string(board)};
    bool needScored = true;
    bool needUnscored = withUnscored;
    {
        std::shared_lock lock(boardsMutex_);
        if (const auto it = boards_.find(key); it != boards_.end()) {
            needScored = false;
            needUnscored = withUnscored && !it->second.unscored;
        }
    }
    if (!needScored && !needUnscored)
        return true;
    // Built beside the live rankings, which readers keep using meanwhile; writers wait on our caller.
    RankedSet scored;
    if (needScored) {
        Statement* load = db_->Prepare(kLoadScored);
        if (load == nullptr)
            return false;
        load->Bind(1, package).Bind(2, board);
        while (load->Step())
            scored.Put(load->Text(0), ScoredKey(load->Int(1), load->Int(2)));
        // Step() returns false both at the end of the rows and on an error, so without this check
        // a truncated ranking could be published and kept.
        const bool failed = load->Failed();
        load->Reset();
        if (failed)
            return false;
    }
    std::optional<RankedSet> unscored;
    if (needUnscored) {
        Statement* load = db_->Prepare(kLoadUnscored);
        if (load == nullptr)
            return false;
        load->Bind(1, package).Bind(2, board);
        unscored.emplace();
        while (load->Step())
            unscored->Put(load->Text(0), {load->Int(1), 0});
        const bool failed = load->Failed();
        load->Reset();
        if (failed)
            return false;
    }
    // The exclusive lock is held only for the moves, not for the table reads. A failure above
    // returns before this point and adds no entry, so the next call tries again.
    std::unique_lock lock(boardsMutex_);
    // Creates the entry on a first load, or finds the one whose scored set is to be kept.
    Board& entry = boards_[key];
    if (needScored)
        entry.scored = std::move(scored);
    if (needUnscored)
        entry.unscored = std::move(unscored);
    return true;
}

// Rankings hold ids only, so a rename never has to touch them; names are looked up for just the
// rows returned.
bool SqliteStore::FillNames(std::vector<RankedPlayer>& rows) {
    if (rows.empty())
        return true;
    auto reader = readers_.Acquire();
    if (!reader)
        return false;
    Statement* name = reader->Prepare(kName);
    if (name == nullptr)
        return false;
    for (RankedPlayer& row : rows) {
        // One prepared statement serves all rows and must be reset before it takes the next id.
        name->Reset().Bind(1, row.playerId);
        if (name->Step())
            row.name = name->Text(0);
        if (name->Failed())
            return false;
    }
    name->Reset();
    return true;
}

// Works in three stages: record the visit under writeMutex_, copy the rows under a shared
// boardsMutex_, then read the names with neither held. Players without a score rank after all
// scored ones.
std::optional<RankingRows> SqliteStore::Visit(std::string_view package, std::string_view playerId,
                                              std::string_view name, std::string_view rankingBoard, int limit,
                                              std::int64_t nowMs) {
    {
        std::lock_guard lock(writeMutex_);
        Transaction tx(*db_);
        if (!tx.Began())
            return std::nullopt;
        const auto touch = TouchPlayer(playerId, name, package, nowMs);
        if (!touch || !tx.Commit())
            return std::nullopt;
        // The player must reach memory before the ranking is read. A loaded board gets them here,
        // and one not yet loaded reads the committed row in LoadBoard.
        if (touch->appeared)
            NoteAppearance(package, playerId, touch->seq);
        if (!LoadBoard(package, rankingBoard, true))
            return std::nullopt;
    }
    std::vector<RankedPlayer> rows;
    RankingRows result;
    {
        std::shared_lock lock(boardsMutex_);
        const auto it = boards_.find({std::string(package), std::string(rankingBoard)});
        if (it == boards_.end() || !it->second.unscored)
            return std::nullopt;
        const Board& board = it->second;
        // A negative limit becomes 0 and yields no rows, though ownPosition is still filled in.
        const auto count = static_cast<std::size_t>(std::max(0, limit));
        board.scored.ForFirst(count, [&](std::size_t index, const std::string& id, RankedSet::Key key) {
            rows.push_back({id, {}, -key.first, static_cast<int>(index) + 1});
        });
        const std::size_t scoredCount = board.scored.Size();
        // Unscored players fill the remaining places. With limit 10 and 7 scored players, 3 more
        // rows follow at positions 8, 9 and 10, without a best.
        if (rows.size() < count) {
            board.unscored->ForFirst(
                count - rows.size(), [&](std::size_t index, const std::string& id, RankedSet::Key) {
                    rows.push_back({id, {}, std::nullopt, static_cast<int>(scoredCount + index) + 1});
                });
        }
        const std::string id(playerId);
        // A player is in one set or the other. With 7 scored players, the third unscored one has
        // index 2 and gets position 7 + 2 + 1 = 10.
        if (const auto own = board.scored.IndexOf(id)) {
            result.ownPosition = static_cast<int>(*own) + 1;
        } else if (const auto waiting = board.unscored->IndexOf(id)) {
            result.ownPosition = static_cast<int>(scoredCount + *waiting) + 1;
        }
    }
    if (!FillNames(rows))
        return std::nullopt;
    result.top = std::move(rows);
    return result;
}

// Updates the tables and then the in-memory ranking under one hold of writeMutex_, so both see
// reports in the same order.
std::optional<ScoreOutcome> SqliteStore::ReportScore(std::string_view package, std::string_view playerId,
                                                     std::optional<std::string_view> name,
                                                     std::string_view board, std::int64_t score,
                                                     std::int64_t nowMs) {
    std::lock_guard lock(writeMutex_);
    Transaction tx(*db_);
    if (!tx.Began())
        return std::nullopt;
    const auto touch = TouchPlayer(playerId, name, package, nowMs);
    if (!touch)
        return std::nullopt;
    Statement* report = db_->Prepare(kReportScore);
    if (report == nullptr)
        return std::nullopt;
    if (!report->Bind(1, package).Bind(2, board).Bind(3, playerId).Bind(4, score).Bind(5, nowMs).Run()) {
        return std::nullopt;
    }
    ScoreOutcome outcome;
    // Must be read straight after the upsert. A player's first score is an insert and so counts as
    // improved, whatever its value.
    outcome.improved = db_->Changes() > 0;
    // Reads the best back because the report may have lost: with 900 stored, a report of 700
    // returns best 900 and improved false.
    Statement* best = db_->Prepare(kReadBest);
    if (best == nullptr)
        return std::nullopt;
    best->Bind(1, package).Bind(2, board).Bind(3, playerId);
    if (!best->Step())
        return std::nullopt;
    outcome.best = best->Int(0);
    best->Reset();  // release the read before COMMIT
    if (!tx.Commit())
        return std::nullopt;
    // This puts a newcomer in the unscored set of every loaded board, this one included; the block
    // below then moves them to its scored set, so it has to come second.
    if (touch->appeared)
        NoteAppearance(package, playerId, touch->seq);
    if (outcome.improved) {
        std::unique_lock rankLock(boardsMutex_);
        const auto it = boards_.find({std::string(package), std::string(board)});
        // A board not loaded yet reads this score from the table when it is.
        if (it != boards_.end()) {
            const std::string id(playerId);
            // Relies on Put replacing the key already held for this id; a second entry would rank
            // the player twice.
            it->second.scored.Put(id, ScoredKey(outcome.best, touch->seq));
            if (it->second.unscored)
                it->second.unscored->Erase(id);
        }
    }
    return outcome;
}

// Passing no name to TouchPlayer keeps the stored one. An empty result means a failure, while
// false means the achievement was already unlocked.
std::optional<bool> SqliteStore::UnlockAchievement(std::string_view package, std::string_view playerId,
                                                   std::string_view achievementId, std::int64_t nowMs) {
    std::lock_guard lock(writeMutex_);
    Transaction tx(*db_);
    if (!tx.Began())
        return std::nullopt;
    const auto touch = TouchPlayer(playerId, std::nullopt, package, nowMs);
    if (!touch)
        return std::nullopt;
    Statement* unlock = db_->Prepare(kUnlock);
    if (unlock == nullptr ||
        !unlock->Bind(1, package).Bind(2, playerId).Bind(3, achievementId).Bind(4, nowMs).Run()) {
        return std::nullopt;
    }
    const bool newly = db_->Changes() > 0;
    if (!tx.Commit())
        return std::nullopt;
    if (touch->appeared)
        NoteAppearance(package, playerId, touch->seq);
    return newly;
}

// Returns up to limit scored players, plus playerId's own row when it lies further down. A board
// without scores gives an empty list, not nullopt.
std::optional<std::vector<RankedPlayer>> SqliteStore::TopScores(std::string_view package,
                                                                std::string_view board, int limit,
                                                                std::string_view playerId) {
    if (!HasBoard(package, board, false)) {
        // Only boards with scores are kept in memory, so asking for any name costs nothing lasting.
        auto reader = readers_.Acquire();
        if (!reader)
            return std::nullopt;
        Statement* any = reader->Prepare(kAnyScore);
        if (any == nullptr)
            return std::nullopt;
        const bool scored = any->Bind(1, package).Bind(2, board).Step();
        // Tells "no score" from a failed read, as Step() is false for both.
        const bool failed = any->Failed();
        any->Reset();
        if (failed)
            return std::nullopt;
        if (!scored)
            return std::vector<RankedPlayer>{};
        // Another thread may have loaded the board since HasBoard; LoadBoard checks again. The
        // pooled reader is still held while waiting here, so code that holds writeMutex_ should
        // not wait for a reader, or the two could block each other.
        std::lock_guard lock(writeMutex_);
        if (!LoadBoard(package, board, false))
            return std::nullopt;
    }
    std::vector<RankedPlayer> rows;
    {
        std::shared_lock lock(boardsMutex_);
        const auto it = boards_.find({std::string(package), std::string(board)});
        if (it == boards_.end())
            return std::nullopt;
        const RankedSet& scored = it->second.scored;
        scored.ForFirst(static_cast<std::size_t>(std::max(0, limit)),
                        [&](std::size_t index, const std::string& id, RankedSet::Key key) {
                            rows.push_back({id, {}, -key.first, static_cast<int>(index) + 1});
                        });
        const std::string id(playerId);
        // Indexes start at 0, so with limit 10 index 9 is already listed, and index 10 is appended
        // as position 11. A player without a score gets no extra row. KeyOf has a value here
        // because IndexOf found the id under the same lock.
        if (const auto own = scored.IndexOf(id); own && static_cast<int>(*own) >= limit)
            rows.push_back({id, {}, -scored.KeyOf(id)->first, static_cast<int>(*own) + 1});
    }
    if (!FillNames(rows))
        return std::nullopt;
    return rows;
}

// A player with no achievements gives an empty list; nullopt is kept for storage errors.
std::optional<std::vector<UnlockedAchievement>> SqliteStore::Achievements(std::string_view package,
                                                                          std::string_view playerId) {
    auto reader = readers_.Acquire();
    if (!reader)
        return std::nullopt;
    Statement* list = reader->Prepare(kAchievements);
    if (list == nullptr)
        return std::nullopt;
    list->Bind(1, package).Bind(2, playerId);
    std::vector<UnlockedAchievement> result;
    while (list->Step())
        result.push_back({list->Text(0), list->Int(1)});
    const bool failed = list->Failed();
    list->Reset();
    if (failed)
        return std::nullopt;
    return result;
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(std::string_view playerId) {
    auto reader = readers_.Acquire();
    if (!reader)
        return std::nullopt;
    Statement* find = reader->Prepare(kFindPlayer);
    if (find == nullptr)
        return std::nullopt;
    find->Bind(1, playerId);
    // An unknown id ends here, and so does a failed read; both return nullopt.
    if (!find->Step())
        return std::nullopt;
    // The columns are copied out before Reset, which ends the row they belong to.
    PlayerRecord record{find->Text(0), find->Text(1), find->Int(2), find->Int(3)};
    find->Reset();
    return record;
}

}  // namespace service
