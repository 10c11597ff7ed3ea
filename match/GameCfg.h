#pragma once
// GameCfg: the rank, level and task tables, each read from its text asset on first use and kept for
// the rest of the run. A table that is missing or unreadable is logged ("<path> is null" or
// "<path> Json error") and reads as absent (nullptr); the next read tries again. The list objects
// never move once loaded, so callers may hold the pointers. Reach it as Singleton<GameCfg>::Instance().
//
// The lookups used by the match and the profile live here too; each reads the cached table and
// treats an absent table as one without rows.

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"
#include "match/LevelCfg.h"
#include "match/RankCfg.h"
#include "match/TaskModel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameCfg {
  public:
    static constexpr std::string_view cfg_Rank = "Cfg/RankCfg";
    static constexpr std::string_view cfg_Level = "Cfg/LevelCfg";
    static constexpr std::string_view cfg_Task = "Cfg/TaskCfg";

    const std::vector<::RankCfg>* RankCfg();
    const std::vector<::LevelCfg>* LevelCfg();
    const std::vector<TaskModel>* TaskCfg();

    /// The text asset at `path` read as T; nullptr, with "<path> is null" logged when there is no
    /// asset and "<path> Json error" when its text is empty, null or does not fit T.
    template <class T>
    static std::unique_ptr<T> GetCfgFromResouces(std::string_view path);

    // Level lookups (levels are 1-based).
    /// The first row with Level == level; nullptr when there is none.
    const ::LevelCfg* GetLevelCfg(int level);
    /// The score at which a character leaves `level` (its row's Exp); 0 without a row.
    int GetLevelExitScore(int level);
    /// The score at which `level` began: the Exp of level - 1, 0 for level 1 or without a row.
    int GetLevelStartScore(int level);

    // Rank lookups.
    /// The first row whose Rank equals `rank`; nullptr when there is none.
    const ::RankCfg* GetRankCfgByRank(int rank);
    /// The coin multiplier of a character of that rank; nothing when no row has that rank.
    std::optional<float> GetCoinMultiplier(int rank);
    /// The row reached with `totalStars`: rows are walked in order up to the first whose AddPerStar
    /// exceeds the total, and the last row passed is the answer (the last row when none exceeds it).
    /// nullptr when the table is absent or its first row already needs more stars.
    const ::RankCfg* ResolveRankByStars(int totalStars);

    // The same lookups over a given list, for callers that hold their own rows.
    static const ::LevelCfg* FindLevel(const std::vector<::LevelCfg>& rows, int level);
    static const ::RankCfg* FindRank(const std::vector<::RankCfg>& rows, int rank);
    static const ::RankCfg* FindRankByStars(const std::vector<::RankCfg>& rows, int totalStars);

  private:
    template <class T>
    static const T* LoadOnce(std::unique_ptr<T>& cache, std::string_view path);

    std::unique_ptr<std::vector<::RankCfg>> rankCfg;
    std::unique_ptr<std::vector<::LevelCfg>> levelCfg;
    std::unique_ptr<std::vector<TaskModel>> _taskCfg;
};

template <class T>
std::unique_ptr<T> GameCfg::GetCfgFromResouces(std::string_view path) {
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("{} is null", path);
        return nullptr;
    }
    engine::Json tree;
    std::string reason;
    if (engine::JsonParser::TryParse(*text, tree, &reason, engine::JsonLimits{}) && !tree.is_null()) {
        try {
            return std::make_unique<T>(engine::JsonSerializer::FromTree<T>(tree));
        } catch (const engine::JsonError& e) {
            reason = e.what();
        }
    }
    engine::Log::Error("{} Json error", path);
    if (!reason.empty())
        engine::Log::Warning("{}: {}", path, reason);
    return nullptr;
}

template <class T>
const T* GameCfg::LoadOnce(std::unique_ptr<T>& cache, std::string_view path) {
    if (!cache)
        cache = GetCfgFromResouces<T>(path);
    return cache.get();
}
