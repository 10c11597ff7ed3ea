#pragma once
// ResourceRankTable: the rank table read from the "Cfg/RankCfg" text asset (a JSON array of rows) on
// first use and kept for the run. A missing or unreadable table is logged ("Cfg/RankCfg is null",
// "Cfg/RankCfg Json error"), reads as empty and is tried again on the next use.

#include "profile/IRankTable.h"

#include <optional>
#include <vector>

namespace Zanth {

class ResourceRankTable final : public IRankTable {
  public:
    static constexpr const char* kPath = "Cfg/RankCfg";

    std::vector<RankStep> Ranks() override;

  private:
    std::optional<std::vector<RankStep>> rows_;
};

}  // namespace Zanth
