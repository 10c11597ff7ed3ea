#pragma once
// IRankTable: the rank table rows the profile needs to turn stars into a rank. The default source is
// ResourceRankTable (the "Cfg/RankCfg" text asset); the game configuration can install its own cached
// table with Set. Rows come in table order, ascending by AddPerStar; an unreadable table is empty.

#include "engine/json/JsonFields.h"

#include <memory>
#include <vector>

namespace Zanth {

/// One rank table row, as far as the profile reads it.
struct RankStep {
    int RankId = 0;
    int Rank = 0;
    /// Total stars needed to reach this row.
    int AddPerStar = 0;
    RB_JSON_FIELDS(RankId, Rank, AddPerStar)
};

class IRankTable {
  public:
    virtual ~IRankTable() = default;
    virtual std::vector<RankStep> Ranks() = 0;

    static IRankTable& Current();
    /// nullptr restores the default ResourceRankTable.
    static void Set(std::shared_ptr<IRankTable> table);
};

}  // namespace Zanth
