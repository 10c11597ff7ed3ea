#pragma once
// AniAttributesManager: the bot behaviour table ("Cfg/AniAttributes"), read on first use and kept once
// read. Lookups by difficulty never fail: a missing table or row gives a fresh built-in set, logged
// as "get A cfg default" each time. Reach it as Singleton<AniAttributesManager>::Instance().

#include "match/AICfg.h"
#include "match/AniAttributes.h"

#include <memory>
#include <string_view>

class AniAttributesManager {
  public:
    static constexpr std::string_view kCfgPath = "Cfg/AniAttributes";

    /// The table, loading it if needed; nullptr when it is missing or unreadable (logged, retried on
    /// the next call).
    AICfg* m_cfg();

    /// The shared row for that difficulty, or a fresh default set when the table has no such row.
    std::shared_ptr<const AniAttributes> GetAtbByDiffIdx(int diff);

    /// A new set holding the built-in values.
    static std::shared_ptr<AniAttributes> GetDefultAtb();

  private:
    std::unique_ptr<AICfg> _cfg;
};
