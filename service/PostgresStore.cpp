/*
 * Keeps players, scores, achievements and rate-limit buckets in PostgreSQL, and answers rankings
 * from an index plus the prefix counts in rank_counts. Open() migrates the schema on the first
 * connection before the pool takes it over. Each public call leases one connection; those that
 * write game data run in one transaction that first records the player through TouchPlayer(), and
 * a failed statement returns before Commit(), so the destructor rolls everything back. Score rows
 * and their counts must change in the same transaction, or positions go wrong. An empty optional
 * means the call got no usable answer from the database.
 */
#include "service/PostgresStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "service/DatabaseUrl.h"
#include "service/RankCounts.h"
#include "service/ServiceLog.h"

namespace service {
namespace {

// Schema migrations: entry i brings a database from version i to i + 1.
constexpr const char* kPgMigrations[] = {
    // 1: the tables as the SQLite file has them.
    R"sql(
CREATE TABLE players (
    id         TEXT PRIMARY KEY,
    name       TEXT NOT NULL,
    first_seen BIGINT NOT NULL,
    last_seen  BIGINT NOT NULL
);
-- seq orders players by their first appearance in a game; a sequence never hands a value out twice.
CREATE TABLE app_players (
    seq        BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    package    TEXT NOT NULL,
    player_id  TEXT NOT NULL REFERENCES players(id),
    first_seen BIGINT NOT NULL,
    UNIQUE (package, player_id)
);
CREATE TABLE scores (
    package        TEXT NOT NULL,
    leaderboard_id TEXT NOT NULL,
    player_id      TEXT NOT NULL REFERENCES players(id),
    best           BIGINT NOT NULL,
    reported_at    BIGINT NOT NULL,
    PRIMARY KEY (package, leaderboard_id, player_id)
);
CREATE TABLE achievements (
    package        TEXT NOT NULL,
    player_id      TEXT NOT NULL REFERENCES players(id),
    achievement_id TEXT NOT NULL,
    unlocked_at    BIGINT NOT NULL,
    PRIMARY KEY (package, player_id, achievement_id)
);
)sql",
    // 2: rankings from indexes and counts (each score carries its player's first-appearance order,
    // so one index orders a leaderboard completely; rank_counts keeps how many keys fall under each
    // prefix, see RankCounts) and rate-limit buckets every service shares.
    R"sql(
ALTER TABLE scores ADD COLUMN seq BIGINT;
-- Every write records the appearance first, so a score without one should not exist; if one does,
-- it gets an appearance (at its report time) rather than being dropped.
INSERT INTO app_players (package, player_id, first_seen)
SELECT package, player_id, min(reported_at) FROM scores s
WHERE NOT EXISTS (SELECT 1 FROM app_players ap WHERE ap.package = s.package AND ap.player_id = s.player_id)
GROUP BY package, player_id ORDER BY min(reported_at);
UPDATE scores s SET seq = ap.seq FROM app_players ap
    WHERE ap.package = s.package AND ap.player_id = s.player_id;
ALTER TABLE scores ALTER COLUMN seq SET NOT NULL;
CREATE INDEX scores_rank ON scores (package, leaderboard_id, best DESC, seq);
CREATE INDEX scores_by_seq ON scores (package, leaderboard_id, seq);
CREATE INDEX app_players_by_seq ON app_players (package, seq);
CREATE TABLE rate_buckets (
    bucket  TEXT NOT NULL,
    client  TEXT NOT NULL,
    tokens  DOUBLE PRECISION NOT NULL,
    last_ms BIGINT NOT NULL,
    PRIMARY KEY (bucket, client)
);
CREATE INDEX rate_buckets_by_age ON rate_buckets (bucket, last_ms);
CREATE TABLE rank_counts (
    package TEXT NOT NULL,
    board   TEXT NOT NULL,
    kind    SMALLINT NOT NULL,
    level   SMALLINT NOT NULL,
    prefix  BIGINT NOT NULL,
    n       BIGINT NOT NULL,
    PRIMARY KEY (package, board, kind, level, prefix)
);
INSERT INTO rank_counts (package, board, kind, level, prefix, n)
SELECT package, leaderboard_id, 0, l, best >> (8 * l), count(*)
FROM scores, generate_series(0, 7) AS l GROUP BY package, leaderboard_id, l, best >> (8 * l);
INSERT INTO rank_counts (package, board, kind, level, prefix, n)
SELECT package, leaderboard_id, 2, l, seq >> (8 * l), count(*)
FROM scores, generate_series(0, 7) AS l GROUP BY package, leaderboard_id, l, seq >> (8 * l);
INSERT INTO rank_counts (package, board, kind, level, prefix, n)
SELECT package, '', 1, l, seq >> (8 * l), count(*)
FROM app_players, generate_series(0, 7) AS l GROUP BY package, l, seq >> (8 * l);
)sql",
};
// A new migration and a higher kSchemaVersion must come together, or this does not compile.
static_assert(std::size(kPgMigrations) == PostgresStore::kSchemaVersion);

// Any constant of ours: services starting together take turns to migrate.
constexpr const char* kPgMigrationLock = "SELECT pg_advisory_xact_lock(7152042617)";
// The primary key admits one row per value and the CHECK admits only TRUE, so the table can hold a
// single version.
constexpr const char* kPgVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (only_row BOOLEAN PRIMARY KEY DEFAULT TRUE CHECK (only_row), "
    "version INTEGER NOT NULL)";
constexpr const char* kPgReadVersion = "SELECT version FROM schema_version";
constexpr const char* kPgWriteVersion = R"sql(
INSERT INTO schema_version (only_row, version) VALUES (TRUE, $1::integer)
ON CONFLICT (only_row) DO UPDATE SET version = EXCLUDED.version
)sql";

// A null $2 keeps the stored name, or stores an empty one for a new player. GREATEST stops
// last_seen from moving back when a call with an earlier time is written later.
constexpr const char* kPgUpsertPlayer = R"sql(
INSERT INTO players (id, name, first_seen, last_seen) VALUES ($1, COALESCE($2, ''), $3, $3)
ON CONFLICT (id) DO UPDATE SET name = COALESCE($2, players.name),
                               last_seen = GREATEST(players.last_seen, EXCLUDED.last_seen)
)sql";

// A row comes back only when the insert happened, which is how TouchPlayer() knows that it must
// count a new appearance. A refused insert can still use up a sequence value, so seq has gaps: it
// gives an order, not a count.
constexpr const char* kPgAppear = R"sql(
INSERT INTO app_players (package, player_id, first_seen) VALUES ($1, $2, $3)
ON CONFLICT (package, player_id) DO NOTHING RETURNING seq
)sql";

constexpr const char* kPgSeq = "SELECT seq FROM app_players WHERE package = $1 AND player_id = $2";

// A first score. A concurrent first score of the same player makes this one wait for it and then
// insert nothing, so the report goes on as a raise.
constexpr const char* kPgFirstScore = R"sql(
INSERT INTO scores (package, leaderboard_id, player_id, best, reported_at, seq)
VALUES ($1, $2, $3, $4, $5, $6)
ON CONFLICT (package, leaderboard_id, player_id) DO NOTHING RETURNING best
)sql";

// The stored best, locked until the transaction ends: concurrent reports of one player queue here,
// and each compares against the best committed before it.
constexpr const char* kPgLockBest =
    "SELECT best FROM scores WHERE package = $1 AND leaderboard_id = $2 AND player_id = $3 FOR UPDATE";

// Leaves seq alone, so a raised score still ranks among equal scores by the player's first
// appearance. It compares nothing itself and relies on the caller having locked and checked the
// stored best.
constexpr const char* kPgRaise = R"sql(
UPDATE scores SET best = $4, reported_at = $5 WHERE package = $1 AND leaderboard_id = $2 AND player_id = $3
)sql";

// Applies RankCounts deltas. Rows are locked in key order, so transactions changing the same counts
// can never wait on each other in a circle.
constexpr const char* kPgApplyCounts = R"sql(
INSERT INTO rank_counts AS c (package, board, kind, level, prefix, n)
SELECT $1, $2, d.kind, d.level, d.prefix, sum(d.n)
FROM unnest($3::smallint[], $4::smallint[], $5::bigint[], $6::bigint[]) AS d(kind, level, prefix, n)
GROUP BY d.kind, d.level, d.prefix HAVING sum(d.n) <> 0
ORDER BY d.kind, d.level, d.prefix
ON CONFLICT (package, board, kind, level, prefix) DO UPDATE SET n = c.n + EXCLUDED.n
)sql";

// The first rows of a leaderboard: a scan of the ranking index.
constexpr const char* kPgTopScored = R"sql(
SELECT s.player_id, p.name, s.best FROM scores s JOIN players p ON p.id = s.player_id
WHERE s.package = $1 AND s.leaderboard_id = $2
ORDER BY s.best DESC, s.seq LIMIT $3
)sql";

// Only asked for when the scored players do not fill the list, so the scores it skips are few.
constexpr const char* kPgTopUnscored = R"sql(
SELECT ap.player_id, p.name FROM app_players ap JOIN players p ON p.id = ap.player_id
WHERE ap.package = $1 AND NOT EXISTS (
    SELECT 1 FROM scores s WHERE s.package = ap.package AND s.leaderboard_id = $2 AND s.player_id = ap.player_id)
ORDER BY ap.seq LIMIT $3
)sql";

// A player's position. A scored player is behind every higher best (the counts of the prefixes
// above theirs, see RankCounts) and every equal best that appeared earlier (counted on the ranking
// index: as many as share that exact score). An unscored one is behind every scored player and
// every unscored one that appeared earlier: the game's earlier appearances less the scored ones.
// 0 when the player is not in the game; with $4 false, also when they have no score.
constexpr const char* kPgPosition = R"sql(
WITH me AS (
    SELECT ap.seq, s.best FROM app_players ap
    LEFT JOIN scores s ON s.package = ap.package AND s.leaderboard_id = $2 AND s.player_id = ap.player_id
    WHERE ap.package = $1 AND ap.player_id = $3)
SELECT CASE
    WHEN me.best IS NOT NULL THEN 1
        + (SELECT COALESCE(sum(x.n), 0) FROM generate_series(0, 7) AS l(level), LATERAL (
               SELECT sum(c.n) AS n FROM rank_counts c
               WHERE c.package = $1 AND c.board = $2 AND c.kind = 0 AND c.level = l.level
                 AND c.prefix > (me.best >> (8 * l.level))
                 AND c.prefix <= ((me.best >> (8 * l.level)) | 255)) x)
        + (SELECT count(*) FROM scores WHERE package = $1 AND leaderboard_id = $2 AND best = me.best
                                             AND seq < me.seq)
    WHEN $4::boolean THEN 1
        + (SELECT COALESCE(sum(n), 0) FROM rank_counts
           WHERE package = $1 AND board = $2 AND kind = 0 AND level = 7)
        + (SELECT COALESCE(sum(x.n), 0) FROM generate_series(0, 7) AS l(level), LATERAL (
               SELECT sum(c.n) AS n FROM rank_counts c
               WHERE c.package = $1 AND c.board = '' AND c.kind = 1 AND c.level = l.level
                 AND c.prefix < (me.seq >> (8 * l.level))
                 AND c.prefix >= (((me.seq >> (8 * l.level)) >> 8) << 8)) x)
        - (SELECT COALESCE(sum(x.n), 0) FROM generate_series(0, 7) AS l(level), LATERAL (
               SELECT sum(c.n) AS n FROM rank_counts c
               WHERE c.package = $1 AND c.board = $2 AND c.kind = 2 AND c.level = l.level
                 AND c.prefix < (me.seq >> (8 * l.level))
                 AND c.prefix >= (((me.seq >> (8 * l.level)) >> 8) << 8)) x)
    ELSE 0 END, me.best
FROM me
)sql";

// A repeated unlock inserts nothing, returns no row and keeps the first unlocked_at.
constexpr const char* kPgUnlock = R"sql(
INSERT INTO achievements (package, player_id, achievement_id, unlocked_at) VALUES ($1, $2, $3, $4)
ON CONFLICT (package, player_id, achievement_id) DO NOTHING RETURNING 1
)sql";

// The second sort key gives achievements unlocked in the same millisecond a stable order.
constexpr const char* kPgAchievements = R"sql(
SELECT achievement_id, unlocked_at FROM achievements WHERE package = $1 AND player_id = $2
ORDER BY unlocked_at, achievement_id
)sql";

// Callers read these columns by index: TopScores() takes the name from column 1, and FindPlayer()
// reads all four in this order.
constexpr const char* kPgFindPlayer = "SELECT id, name, first_seen, last_seen FROM players WHERE id = $1";

// A token bucket in one statement, on the database's clock so services whose clocks differ agree.
// The conflicting row is locked, so concurrent spends of one client queue and each sees the last.
// A row comes back only when a token was spent.
constexpr const char* kPgSpendToken = R"sql(
WITH now AS (SELECT (extract(epoch FROM clock_timestamp()) * 1000)::bigint AS ms)
INSERT INTO rate_buckets AS b (bucket, client, tokens, last_ms)
SELECT $1, $2, $4::double precision - 1, ms FROM now
ON CONFLICT (bucket, client) DO UPDATE
SET tokens = LEAST($4::double precision,
                   b.tokens + GREATEST(0, EXCLUDED.last_ms - b.last_ms) * $3::double precision / 1000) - 1,
    last_ms = GREATEST(b.last_ms, EXCLUDED.last_ms)
WHERE LEAST($4::double precision,
            b.tokens + GREATEST(0, EXCLUDED.last_ms - b.last_ms) * $3::double precision / 1000) >= 1
RETURNING tokens
)sql";

// A bucket untouched for as long as it takes to refill carries nothing worth keeping.
constexpr const char* kPgPruneBuckets = R"sql(
DELETE FROM rate_buckets
WHERE bucket = $1 AND last_ms < (extract(epoch FROM clock_timestamp()) * 1000)::bigint - $2
)sql";

// Brings the schema to version upTo in a single transaction. PostgreSQL rolls back table changes
// too, so a failing step leaves the database at the version it had, never halfway.
bool MigratePostgres(PgConnection& conn, int upTo, std::string& error) {
    PgTransaction tx(conn);
    // The lock comes before the version is read: a service that had to wait then sees the version
    // the other one committed, and does not repeat its steps. The lock belongs to the transaction
    // and ends with it, on commit or rollback.
    if (!tx.Began() || !conn.Exec(kPgMigrationLock).Ok() || !conn.Exec(kPgVersionTable).Ok()) {
        error = "cannot read the schema version";
        return false;
    }
    const PgResult version = conn.Exec(kPgReadVersion);
    if (!version.Ok()) {
        error = "cannot read the schema version: " + version.Error();
        return false;
    }
    // A fresh database has the table but no row in it, which counts as version 0.
    const std::int64_t found = version.Rows() > 0 ? version.Int(0, 0) : 0;
    // The limit is kSchemaVersion, not upTo. With upTo 1, a database found at version 2 is
    // accepted and left as it is, since the loop and the version write below are both skipped.
    if (found > PostgresStore::kSchemaVersion) {
        error = fmt::format(
            "the database has schema version {}, newer than this service's {}; "
            "it was written by a newer service",
            found, PostgresStore::kSchemaVersion);
        return false;
    }
    for (std::int64_t step = found; step < upTo; ++step) {
        // Exec() is needed here because an entry holds several statements, and a prepared
        // statement can hold only one. With found 1 and upTo 2, only kPgMigrations[1] runs.
        const PgResult applied = conn.Exec(kPgMigrations[step]);
        if (!applied.Ok()) {
            error = fmt::format("cannot migrate the schema to version {}: {}", step + 1, applied.Error());
            return false;
        }
    }
    if (found < upTo && !conn.Run(kPgWriteVersion, {PgInt(upTo)}).Ok()) {
        error = "cannot record the schema version";
        return false;
    }
    if (!tx.Commit()) {
        error = "cannot commit the schema";
        return false;
    }
    if (found < upTo)
        ServiceLog::Info("database schema at version {} (was {})", upTo, found);
    return true;
}

// Must be called in the transaction that changed the counted rows. The four arrays fill $3 to $6
// of kPgApplyCounts: kind, level, prefix and the change in n, matched up by index.
bool ApplyCounts(PgConnection& conn, std::string_view package, std::string_view board,
                 const RankCounts& counts) {
    const auto arrays = counts.Arrays();
    return conn
        .Run(kPgApplyCounts, {PgText(package), PgText(board), arrays[0], arrays[1], arrays[2], arrays[3]})
        .Ok();
}

}  // namespace

std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& url, std::string& error,
                                                   int connections, int upToVersion) {
    const std::string shown = DatabaseUrl::Redacted(url);
    auto first = PgConnection::Open(url, error);
    if (!first)
        return nullptr;
    // The clamp keeps the loop in MigratePostgres() inside the migration array. On failure the
    // connection closes as `first` goes out of scope, and no store is created.
    if (!MigratePostgres(*first, std::clamp(upToVersion, 0, kSchemaVersion), error))
        return nullptr;
    // The minimum of one is applied before the cast, since a negative count would turn into a huge
    // unsigned bound.
    auto pool = std::make_unique<PgPool>(url, shown, static_cast<std::size_t>(std::max(1, connections)),
                                         std::move(first));
    return std::make_unique<PostgresStore>(Key{}, std::move(pool));
}

PostgresStore::PostgresStore(Key, std::unique_ptr<PgPool> pool) : pool_(std::move(pool)) {}

// Records that the player was seen in this game and returns their seq there. It opens no
// transaction of its own, so the caller must hold one and must give up on an empty result. Without
// a name, the stored one is kept.
std::optional<std::int64_t> PostgresStore::TouchPlayer(PgConnection& conn, std::string_view playerId,
                                                       std::optional<std::string_view> name,
                                                       std::string_view package, std::int64_t nowMs) {
    const PgParam givenName = name ? PgText(*name) : PgParam{};
    // The players row has to exist first because app_players refers to it. The upsert also locks
    // that row until the transaction ends, so concurrent writes for one player queue here.
    if (!conn.Run(kPgUpsertPlayer, {PgText(playerId), givenName, PgInt(nowMs)}).Ok())
        return std::nullopt;
    const PgResult appeared = conn.Run(kPgAppear, {PgText(package), PgText(playerId), PgInt(nowMs)});
    if (!appeared.Ok())
        return std::nullopt;
    if (appeared.Rows() == 1) {
        const std::int64_t seq = appeared.Int(0, 0);
        RankCounts counts;
        // Counted once per player and game, since only the transaction that inserted the row gets
        // here. The count belongs to the game as a whole, not to a leaderboard.
        counts.Add(RankCounts::kAppearances, seq, +1);
        if (!ApplyCounts(conn, package, "", counts))
            return std::nullopt;
        return seq;
    }
    // Already there, or inserted by a concurrent transaction that committed while this one waited:
    // in READ COMMITTED this statement sees it either way.
    const PgResult seq = conn.Run(kPgSeq, {PgText(package), PgText(playerId)});
    if (!seq.Ok() || seq.Rows() != 1)
        return std::nullopt;
    return seq.Int(0, 0);
}

// Records the visit, then reads the top list and the player's own position. The write commits
// before the reading snapshot starts, so the snapshot includes the player even on a first visit,
// and the row locks are not held while the ranking is read.
std::optional<RankingRows> PostgresStore::Visit(std::string_view package, std::string_view playerId,
                                                std::string_view name, std::string_view rankingBoard,
                                                int limit, std::int64_t nowMs) {
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    {
        PgTransaction tx(*conn);
        if (!tx.Began() || !TouchPlayer(*conn, playerId, name, package, nowMs) || !tx.Commit())
            return std::nullopt;
    }
    // One snapshot for the list and the position, so they agree with each other.
    PgTransaction read(*conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!read.Began())
        return std::nullopt;
    // PostgreSQL rejects a negative LIMIT, so such a limit becomes 0: the list is empty, but the
    // position is still answered.
    const int count = std::max(0, limit);
    RankingRows result;
    const PgResult scored = conn->Run(kPgTopScored, {PgText(package), PgText(rankingBoard), PgInt(count)});
    if (!scored.Ok())
        return std::nullopt;
    for (int row = 0; row < scored.Rows(); ++row) {
        // The query returns rows in rank order, and seq settles equal scores, so the row index
        // gives the position and no two players share one.
        result.top.push_back({scored.Text(row, 0), scored.Text(row, 1), scored.Int(row, 2), row + 1});
    }
    // Scored players come first and the rest fill up by first appearance: with count 10 and 7
    // scored players, 3 more are asked for and take positions 8 to 10.
    if (static_cast<int>(result.top.size()) < count) {
        const PgResult unscored = conn->Run(
            kPgTopUnscored,
            {PgText(package), PgText(rankingBoard), PgInt(count - static_cast<int>(result.top.size()))});
        if (!unscored.Ok())
            return std::nullopt;
        for (int row = 0; row < unscored.Rows(); ++row) {
            const int position = static_cast<int>(result.top.size()) + 1;
            result.top.push_back({unscored.Text(row, 0), unscored.Text(row, 1), std::nullopt, position});
        }
    }
    // "true" ranks unscored players too. For a best of 300, level 0 counts the keys 301 to 511,
    // level 1 the prefixes 2 to 255 (512 to 65535), and so on, so at most 255 counts are read per
    // level. An unscored player in a game with 10 scored ones, with 7 earlier appearances of which
    // 4 have scored, gets 1 + 10 + 7 - 4 = 14.
    const PgResult position =
        conn->Run(kPgPosition, {PgText(package), PgText(rankingBoard), PgText(playerId), PgText("true")});
    if (!position.Ok() || position.Rows() != 1 || !read.Commit())
        return std::nullopt;
    result.ownPosition = static_cast<int>(position.Int(0, 0));
    return result;
}

// Tries the report as a first score, and if one exists, locks it and raises it only when beaten.
// The matching count changes are collected on the way and applied just before the commit. The
// outcome holds the best score after the report.
std::optional<ScoreOutcome> PostgresStore::ReportScore(std::string_view package, std::string_view playerId,
                                                       std::optional<std::string_view> name,
                                                       std::string_view board, std::int64_t score,
                                                       std::int64_t nowMs) {
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    // Declared after the lease, so it is destroyed first: a rollback reaches the connection before
    // the pool can lend it to someone else.
    PgTransaction tx(*conn);
    if (!tx.Began())
        return std::nullopt;
    const auto seq = TouchPlayer(*conn, playerId, name, package, nowMs);
    if (!seq)
        return std::nullopt;
    // The three statements below share these as $1 to $3.
    const std::vector<PgParam> key{PgText(package), PgText(board), PgText(playerId)};
    const PgResult first =
        conn->Run(kPgFirstScore, {key[0], key[1], key[2], PgInt(score), PgInt(nowMs), PgInt(*seq)});
    if (!first.Ok())
        return std::nullopt;
    ScoreOutcome outcome;
    RankCounts counts;
    if (first.Rows() == 1) {
        outcome = {score, true};
        // A first score is counted twice: by its value, to rank scored players, and by the
        // player's seq, so that kPgPosition can subtract scored players from the earlier
        // appearances.
        counts.Add(RankCounts::kBests, score, +1);
        counts.Add(RankCounts::kScoredAppearances, *seq, +1);
    } else {
        // The insert met an existing row, so exactly one is expected here; anything else counts as
        // a failure.
        const PgResult stored = conn->Run(kPgLockBest, key);
        if (!stored.Ok() || stored.Rows() != 1)
            return std::nullopt;
        outcome.best = stored.Int(0, 0);
        // An equal score changes nothing, so reported_at keeps the time the best was first
        // reached.
        if (score > outcome.best) {
            if (!conn->Run(kPgRaise, {key[0], key[1], key[2], PgInt(score), PgInt(nowMs)}).Ok())
                return std::nullopt;
            // The old best must leave the counts before outcome is overwritten below. Going from
            // 300 to 310 changes level 0 only: 300 >> 8 and 310 >> 8 are both 1, so the higher
            // levels cancel out and kPgApplyCounts skips them. The seq count stays, as the player
            // had already scored.
            counts.Add(RankCounts::kBests, outcome.best, -1);
            counts.Add(RankCounts::kBests, score, +1);
            outcome = {score, true};
        }
    }
    if (!counts.Empty() && !ApplyCounts(*conn, package, board, counts))
        return std::nullopt;
    // Also reached when the score was not beaten, because the player's name and last_seen were
    // still updated.
    if (!tx.Commit())
        return std::nullopt;
    return outcome;
}

// True means newly unlocked, and false that the player already had it. No name is passed on, so
// the stored one stays.
std::optional<bool> PostgresStore::UnlockAchievement(std::string_view package, std::string_view playerId,
                                                     std::string_view achievementId, std::int64_t nowMs) {
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    PgTransaction tx(*conn);
    if (!tx.Began() || !TouchPlayer(*conn, playerId, std::nullopt, package, nowMs))
        return std::nullopt;
    const PgResult unlocked =
        conn->Run(kPgUnlock, {PgText(package), PgText(playerId), PgText(achievementId), PgInt(nowMs)});
    if (!unlocked.Ok() || !tx.Commit())
        return std::nullopt;
    return unlocked.Rows() == 1;
}

// Lists scored players only. If playerId has a score but is not in the list, their row is added at
// the end with its real position: with limit 10 and a player in place 57, 11 rows come back.
std::optional<std::vector<RankedPlayer>> PostgresStore::TopScores(std::string_view package,
                                                                  std::string_view board, int limit,
                                                                  std::string_view playerId) {
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    PgTransaction read(*conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!read.Began())
        return std::nullopt;
    const PgResult top = conn->Run(kPgTopScored, {PgText(package), PgText(board), PgInt(std::max(0, limit))});
    if (!top.Ok())
        return std::nullopt;
    std::vector<RankedPlayer> rows;
    // An empty playerId asks for no extra row, so it starts out as already listed.
    bool ownListed = playerId.empty();
    for (int row = 0; row < top.Rows(); ++row) {
        rows.push_back({top.Text(row, 0), top.Text(row, 1), top.Int(row, 2), row + 1});
        ownListed = ownListed || rows.back().playerId == playerId;
    }
    if (!ownListed) {
        const PgResult position =
            conn->Run(kPgPosition, {PgText(package), PgText(board), PgText(playerId), PgText("false")});
        if (!position.Ok())
            return std::nullopt;
        // A player outside the game gives no row, and one without a score gives position 0 because
        // of "false"; neither is added.
        if (position.Rows() == 1 && position.Int(0, 0) > 0) {
            // The position query carries no name. The same snapshot serves this read, so the
            // player found above is still there.
            const PgResult name = conn->Run(kPgFindPlayer, {PgText(playerId)});
            if (!name.Ok() || name.Rows() != 1)
                return std::nullopt;
            rows.push_back({std::string(playerId), name.Text(0, 1), position.Int(0, 1),
                            static_cast<int>(position.Int(0, 0))});
        }
    }
    if (!read.Commit())
        return std::nullopt;
    return rows;
}

// A single statement sees one consistent state by itself, so no transaction is opened. A player
// without achievements gets an empty list, not an empty optional.
std::optional<std::vector<UnlockedAchievement>> PostgresStore::Achievements(std::string_view package,
                                                                            std::string_view playerId) {
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    const PgResult list = conn->Run(kPgAchievements, {PgText(package), PgText(playerId)});
    if (!list.Ok())
        return std::nullopt;
    std::vector<UnlockedAchievement> result;
    result.reserve(static_cast<std::size_t>(list.Rows()));
    for (int row = 0; row < list.Rows(); ++row)
        result.push_back({list.Text(row, 0), list.Int(row, 1)});
    return result;
}

// An empty result stands for an unknown player as well as for a failed read.
std::optional<PlayerRecord> PostgresStore::FindPlayer(std::string_view playerId) {
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    const PgResult found = conn->Run(kPgFindPlayer, {PgText(playerId)});
    if (!found.Ok() || found.Rows() != 1)
        return std::nullopt;
    return PlayerRecord{found.Text(0, 0), found.Text(0, 1), found.Int(0, 2), found.Int(0, 3)};
}

// True means the request may go on, false that the bucket is empty. A burst of 0 or less means no
// limit, answered without using the database.
std::optional<bool> PostgresStore::SpendToken(std::string_view bucket, std::string_view client,
                                              double perSecond, int burst) {
    if (burst <= 0)
        return true;
    auto conn = pool_->Acquire();
    if (!conn)
        return std::nullopt;
    // Old buckets are cleared on every 1024th counted spend, and only those of this bucket name.
    // With a rate of 0 nothing refills, so deleting a row would hand its client a full burst
    // again; the test also keeps the division below valid.
    if (perSecond > 0 && ++spends_ % 1024 == 0) {
        // A burst of 20 at 5 per second refills in 4000 ms, so rows idle for more than 4001 ms go;
        // the extra 1 covers the fraction the cast cuts off. A failed cleanup is only logged and
        // does not stop the spend.
        const auto refillMs = static_cast<std::int64_t>(burst / perSecond * 1000.0) + 1;
        conn->Run(kPgPruneBuckets, {PgText(bucket), PgInt(refillMs)});
    }
    // With burst 3 and 2 per second, a bucket holding 0.5 tokens has 0.5 + 400 * 2 / 1000 = 1.3
    // after 400 ms, so one is spent and 0.3 stay. After 200 ms it has only 0.9: no row is changed
    // or returned, and last_ms stays, so the refill goes on from the last successful spend.
    const PgResult spent = conn->Run(
        kPgSpendToken, {PgText(bucket), PgText(client), PgReal(std::max(0.0, perSecond)), PgInt(burst)});
    if (!spent.Ok())
        return std::nullopt;
    return spent.Rows() == 1;
}

}  // namespace service
