#include "service/Store.h"

#include "service/ServiceLog.h"

namespace service {
namespace {

constexpr const char* kSchema = R"sql(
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
PRAGMA user_version = 1;
)sql";

constexpr const char* kUpsertPlayer = R"sql(
INSERT INTO players (id, name, first_seen, last_seen) VALUES (?1, COALESCE(?2, ''), ?3, ?3)
ON CONFLICT (id) DO UPDATE SET name = COALESCE(?2, players.name), last_seen = MAX(players.last_seen, ?3)
)sql";

constexpr const char* kAppear = R"sql(
INSERT INTO app_players (package, player_id, first_seen) VALUES (?1, ?2, ?3)
ON CONFLICT (package, player_id) DO NOTHING
)sql";

// Best score first, players without a score after them, ties and the unscored by first appearance.
constexpr const char* kRanking = R"sql(
WITH ranked AS (
    SELECT ap.player_id AS player_id, p.name AS name, s.best AS best,
           ROW_NUMBER() OVER (ORDER BY s.best IS NULL, s.best DESC, ap.seq) AS position
    FROM app_players ap
    JOIN players p ON p.id = ap.player_id
    LEFT JOIN scores s ON s.package = ap.package AND s.leaderboard_id = ?2 AND s.player_id = ap.player_id
    WHERE ap.package = ?1)
SELECT player_id, name, best, position FROM ranked WHERE position <= ?3 OR player_id = ?4 ORDER BY position
)sql";

constexpr const char* kTopScores = R"sql(
WITH ranked AS (
    SELECT s.player_id AS player_id, p.name AS name, s.best AS best,
           ROW_NUMBER() OVER (ORDER BY s.best DESC, ap.seq) AS position
    FROM scores s
    JOIN players p ON p.id = s.player_id
    JOIN app_players ap ON ap.package = s.package AND ap.player_id = s.player_id
    WHERE s.package = ?1 AND s.leaderboard_id = ?2)
SELECT player_id, name, best, position FROM ranked WHERE position <= ?3 OR player_id = ?4 ORDER BY position
)sql";

constexpr const char* kReportScore = R"sql(
INSERT INTO scores (package, leaderboard_id, player_id, best, reported_at) VALUES (?1, ?2, ?3, ?4, ?5)
ON CONFLICT (package, leaderboard_id, player_id)
DO UPDATE SET best = excluded.best, reported_at = excluded.reported_at WHERE excluded.best > scores.best
)sql";

constexpr const char* kReadBest = R"sql(
SELECT best FROM scores WHERE package = ?1 AND leaderboard_id = ?2 AND player_id = ?3
)sql";

constexpr const char* kUnlock = R"sql(
INSERT INTO achievements (package, player_id, achievement_id, unlocked_at) VALUES (?1, ?2, ?3, ?4)
ON CONFLICT (package, player_id, achievement_id) DO NOTHING
)sql";

constexpr const char* kAchievements = R"sql(
SELECT achievement_id, unlocked_at FROM achievements WHERE package = ?1 AND player_id = ?2
ORDER BY unlocked_at, achievement_id
)sql";

constexpr const char* kFindPlayer = "SELECT id, name, first_seen, last_seen FROM players WHERE id = ?1";

std::optional<std::vector<RankedPlayer>> ReadRanked(Statement& stmt) {
    std::vector<RankedPlayer> rows;
    while (stmt.Step()) {
        RankedPlayer row;
        row.playerId = stmt.Text(0);
        row.name = stmt.Text(1);
        if (!stmt.IsNull(2))
            row.best = stmt.Int(2);
        row.position = static_cast<int>(stmt.Int(3));
        rows.push_back(std::move(row));
    }
    if (stmt.Failed())
        return std::nullopt;
    return rows;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& path, std::string& error) {
    auto db = Database::Open(path, error);
    if (!db)
        return nullptr;
    // WAL lets readers (a second service, a backup) work beside the writer; NORMAL is durable in WAL
    // except for the last commits on power loss, which a leaderboard can afford.
    if (!db->Exec("PRAGMA journal_mode = WAL") || !db->Exec("PRAGMA synchronous = NORMAL") ||
        !db->Exec("PRAGMA foreign_keys = ON") || !db->Exec("PRAGMA busy_timeout = 5000")) {
        error = db->LastError();
        return nullptr;
    }
    {
        Transaction tx(*db);
        if (!tx.Began() || !db->Exec(kSchema) || !tx.Commit()) {
            error = "cannot create the tables: " + db->LastError();
            return nullptr;
        }
    }
    return std::make_unique<Store>(Key{}, std::move(db));
}

bool Store::TouchPlayer(std::string_view playerId, std::optional<std::string_view> name,
                        std::string_view package, std::int64_t nowMs) {
    Statement* upsert = db_->Prepare(kUpsertPlayer);
    Statement* appear = db_->Prepare(kAppear);
    if (upsert == nullptr || appear == nullptr)
        return false;
    upsert->Bind(1, playerId).Bind(3, nowMs);
    if (name) {
        upsert->Bind(2, *name);
    } else {
        upsert->BindNull(2);
    }
    return upsert->Run() && appear->Bind(1, package).Bind(2, playerId).Bind(3, nowMs).Run();
}

std::optional<RankingRows> Store::Visit(std::string_view package, std::string_view playerId,
                                        std::string_view name, std::string_view rankingBoard, int limit,
                                        std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.Began() || !TouchPlayer(playerId, name, package, nowMs))
        return std::nullopt;
    Statement* ranking = db_->Prepare(kRanking);
    if (ranking == nullptr)
        return std::nullopt;
    ranking->Bind(1, package).Bind(2, rankingBoard).Bind(3, std::int64_t{limit}).Bind(4, playerId);
    auto rows = ReadRanked(*ranking);
    if (!rows || !tx.Commit())
        return std::nullopt;
    RankingRows result;
    for (auto& row : *rows) {
        if (row.playerId == playerId)
            result.ownPosition = row.position;
        if (row.position <= limit)
            result.top.push_back(std::move(row));
    }
    return result;
}

std::optional<ScoreOutcome> Store::ReportScore(std::string_view package, std::string_view playerId,
                                               std::optional<std::string_view> name, std::string_view board,
                                               std::int64_t score, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.Began() || !TouchPlayer(playerId, name, package, nowMs))
        return std::nullopt;
    Statement* report = db_->Prepare(kReportScore);
    if (report == nullptr)
        return std::nullopt;
    if (!report->Bind(1, package).Bind(2, board).Bind(3, playerId).Bind(4, score).Bind(5, nowMs).Run()) {
        return std::nullopt;
    }
    ScoreOutcome outcome;
    outcome.improved = db_->Changes() > 0;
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
    return outcome;
}

std::optional<bool> Store::UnlockAchievement(std::string_view package, std::string_view playerId,
                                             std::string_view achievementId, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.Began() || !TouchPlayer(playerId, std::nullopt, package, nowMs))
        return std::nullopt;
    Statement* unlock = db_->Prepare(kUnlock);
    if (unlock == nullptr ||
        !unlock->Bind(1, package).Bind(2, playerId).Bind(3, achievementId).Bind(4, nowMs).Run()) {
        return std::nullopt;
    }
    const bool newly = db_->Changes() > 0;
    if (!tx.Commit())
        return std::nullopt;
    return newly;
}

std::optional<std::vector<RankedPlayer>> Store::TopScores(std::string_view package, std::string_view board,
                                                          int limit, std::string_view playerId) {
    std::lock_guard lock(mutex_);
    Statement* top = db_->Prepare(kTopScores);
    if (top == nullptr)
        return std::nullopt;
    top->Bind(1, package).Bind(2, board).Bind(3, std::int64_t{limit}).Bind(4, playerId);
    auto rows = ReadRanked(*top);
    top->Reset();
    return rows;
}

std::optional<std::vector<UnlockedAchievement>> Store::Achievements(std::string_view package,
                                                                    std::string_view playerId) {
    std::lock_guard lock(mutex_);
    Statement* list = db_->Prepare(kAchievements);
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

std::optional<PlayerRecord> Store::FindPlayer(std::string_view playerId) {
    std::lock_guard lock(mutex_);
    Statement* find = db_->Prepare(kFindPlayer);
    if (find == nullptr)
        return std::nullopt;
    find->Bind(1, playerId);
    if (!find->Step())
        return std::nullopt;
    PlayerRecord record{find->Text(0), find->Text(1), find->Int(2), find->Int(3)};
    find->Reset();
    return record;
}

}  // namespace service
