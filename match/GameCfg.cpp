/*
 * Answers level and rank questions from tables that are loaded on first use. The member lookups
 * fetch their table and pass its rows to the static Find functions, so an absent table and an
 * unmatched key both end as a null pointer, which the numeric lookups turn into 0 or an empty
 * optional. Row pointers refer into the cached tables, so they must not outlive this object.
 */
#include "match/GameCfg.h"

#include <algorithm>

// The leading :: names the row struct, since inside the class RankCfg means this method.
const std::vector<::RankCfg>* GameCfg::RankCfg() {
    return LoadOnce(rankCfg, cfg_Rank);
}

const std::vector<::LevelCfg>* GameCfg::LevelCfg() {
    return LoadOnce(levelCfg, cfg_Level);
}

const std::vector<TaskModel>* GameCfg::TaskCfg() {
    return LoadOnce(_taskCfg, cfg_Task);
}

const ::LevelCfg* GameCfg::FindLevel(const std::vector<::LevelCfg>& rows, int level) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [level](const ::LevelCfg& row) { return row.Level == level; });
    return it != rows.end() ? &*it : nullptr;
}

const ::RankCfg* GameCfg::FindRank(const std::vector<::RankCfg>& rows, int rank) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [rank](const ::RankCfg& row) { return row.Rank == rank; });
    return it != rows.end() ? &*it : nullptr;
}

const ::RankCfg* GameCfg::FindRankByStars(const std::vector<::RankCfg>& rows, int totalStars) {
    const ::RankCfg* reached = nullptr;
    for (const ::RankCfg& row : rows) {
        // Relies on rows sorted by rising AddPerStar. With thresholds 0, 10 and 30, a total of 15
        // passes the first two, stops at 30 and returns the row with 10.
        if (row.AddPerStar > totalStars)
            break;
        reached = &row;
    }
    return reached;
}

const ::LevelCfg* GameCfg::GetLevelCfg(int level) {
    const auto* rows = LevelCfg();
    return rows ? FindLevel(*rows, level) : nullptr;
}

int GameCfg::GetLevelExitScore(int level) {
    const ::LevelCfg* row = GetLevelCfg(level);
    return row ? row->Exp : 0;
}

int GameCfg::GetLevelStartScore(int level) {
    // Level 3, for example, starts at the Exp of level 2.
    return level <= 1 ? 0 : GetLevelExitScore(level - 1);
}

const ::RankCfg* GameCfg::GetRankCfgByRank(int rank) {
    const auto* rows = RankCfg();
    return rows ? FindRank(*rows, rank) : nullptr;
}

std::optional<float> GameCfg::GetCoinMultiplier(int rank) {
    const ::RankCfg* row = GetRankCfgByRank(rank);
    if (!row)
        return std::nullopt;
    return row->MultipleCoinGetAdd;
}

const ::RankCfg* GameCfg::ResolveRankByStars(int totalStars) {
    const auto* rows = RankCfg();
    return rows ? FindRankByStars(*rows, totalStars) : nullptr;
}
