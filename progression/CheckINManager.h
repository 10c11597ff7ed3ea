#pragma once
// CheckINManager: the numbered check-in calendar. Each calendar date (its day of the year) may check
// in once and pays the next numbered day of the table; gaps lose nothing. The record is stored
// enciphered under "CHECK_IN_DATA". Past the table's last day nothing is due any more.

#include "engine/core/Event.h"
#include "progression/CheckINConfig.h"
#include "shell/Singleton.h"

#include <optional>
#include <string_view>
#include <vector>

class CheckINManager : public Singleton<CheckINManager> {
  public:
    static constexpr std::string_view kDataKey = "CHECK_IN_DATA";
    static constexpr std::string_view kCfgPath = "Cfg/CheckINConfig";

    /// The new total after each check-in.
    inline static engine::Event<int> actOnTotalCheckInDayChange;
    /// Any press of the check-in button, paid or not.
    inline static engine::Event<> actOnCheckIn;

    const std::vector<CheckINConfig>& CheckINCfg();
    /// Uses `rows` instead of the shipped table (tests).
    void SetCfg(std::vector<CheckINConfig> rows) { cfg_ = std::move(rows); }
    const CheckINData& Data();

    /// -1 when today is checked in already, else the day a check-in now would pay.
    int CheckTotalDayOfCheckIN();
    int GetCurNeedCheckDay();
    const CheckINConfig* FindDay(int day);
    /// A check-in is due: today is not checked in and the table has the day it would pay.
    bool IsDue();
    /// Records today's check-in; false when today is checked in already.
    bool RestoreToDayTime();
    /// Pays the due day `times` over (skins once, free) and records it; the day paid, or nothing.
    std::optional<CheckINConfig> CheckIn(int times);

  private:
    CheckINData& Mutable();
    std::optional<std::vector<CheckINConfig>> cfg_;
    std::optional<CheckINData> data_;
};
