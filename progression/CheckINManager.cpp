/*
 * Decides which numbered day a check-in pays, pays it through UserData and stores the progress.
 * The table and the record are both loaded on first use and kept in memory afterwards. CheckIn
 * asks for the due day, finds its row, pays it and lets RestoreToDayTime advance and save the
 * record. Listeners hear of a new total from RestoreToDayTime and of the press itself from
 * CheckIn, in that order.
 */
#include "progression/CheckINManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"
#include "net/CustomAnalytics.h"
#include "profile/LocalData.h"
#include "profile/UserData.h"

using Zanth::Helper::LocalData;

const std::vector<CheckINConfig>& CheckINManager::CheckINCfg() {
    if (!cfg_) {
        // An empty table is set before loading, so a failed load also counts as done: it is logged
        // once and not tried again on each call.
        cfg_.emplace();
        if (const std::optional<std::string> text = engine::Resources::LoadText(kCfgPath)) {
            engine::Json tree;
            if (engine::JsonParser::TryParse(*text, tree, nullptr, engine::JsonLimits{}) && tree.is_array()) {
                try {
                    cfg_ = engine::JsonSerializer::FromTree<std::vector<CheckINConfig>>(tree);
                } catch (const engine::JsonError& e) {
                    engine::Log::Warning("{}: {}", kCfgPath, e.what());
                }
            }
        }
        if (cfg_->empty())
            engine::Log::Error("CheckINcfg load fail");
    }
    return *cfg_;
}

CheckINData& CheckINManager::Mutable() {
    if (!data_)
        data_ = LocalData::GetData<CheckINData>(kDataKey, true, CheckINData{});
    return *data_;
}

const CheckINData& CheckINManager::Data() {
    return Mutable();
}

int CheckINManager::CheckTotalDayOfCheckIN() {
    const CheckINData& d = Mutable();
    // With 6 days done and the last one on day 41 of the year, this gives -1 on day 41 and 7 on
    // day 42.
    return engine::Clock::DayOfYear() == d.LastCheckInDayOfYear ? -1 : d.TotalCheckInDay + 1;
}

int CheckINManager::GetCurNeedCheckDay() {
    const CheckINData& d = Mutable();
    // Unlike CheckTotalDayOfCheckIN this stays a real day number after today's check-in: in the
    // same case 6 on day 41 and 7 on day 42.
    return d.TotalCheckInDay + (engine::Clock::DayOfYear() == d.LastCheckInDayOfYear ? 0 : 1);
}

// Matches the row's Day, not its position. The pointer leads into the table itself and is dead
// once SetCfg replaces it.
const CheckINConfig* CheckINManager::FindDay(int day) {
    for (const CheckINConfig& row : CheckINCfg())
        if (row.Day == day)
            return &row;
    return nullptr;
}

bool CheckINManager::IsDue() {
    const int day = CheckTotalDayOfCheckIN();
    return day != -1 && FindDay(day) != nullptr;
}

bool CheckINManager::RestoreToDayTime() {
    CheckINData& d = Mutable();
    const int today = engine::Clock::DayOfYear();
    if (today == d.LastCheckInDayOfYear)
        return false;
    // The record in memory advances before it is saved, and listeners are told the new total even
    // when saving fails.
    d.LastCheckInDayOfYear = today;
    d.TotalCheckInDay += 1;
    if (!LocalData::SaveData(kDataKey, d, true))
        engine::Log::Error("check-in record could not be stored");
    actOnTotalCheckInDayChange.Raise(d.TotalCheckInDay);
    Singleton<CustomAnalytics>::Instance().Event("Check_In", std::to_string(d.TotalCheckInDay));
    return true;
}

std::optional<CheckINConfig> CheckINManager::CheckIn(int times) {
    const int day = CheckTotalDayOfCheckIN();
    std::optional<CheckINConfig> paid;
    if (day == -1) {
        engine::Log::Error("Check in is Needn't");
    } else if (const CheckINConfig* row = FindDay(day)) {
        paid = *row;
        Zanth::UserData& profile = Zanth::UserData::Instance();
        switch (row->RewardType) {
            case CheckINConfig::Coins:
                profile.AddCoins(times * row->RewardKeyPoints, true, times > 1);
                break;
            case CheckINConfig::Diamonds:
                profile.AddDaimonds(times * row->RewardKeyPoints, true, times > 1);
                break;
            case CheckINConfig::Skin:
                profile.BuySkinByCoin(row->RewardKeyPoints, 0, false);
                break;
            // A Game day credits nothing here, but it is still recorded below and returned as
            // paid.
            default:
                break;
        }
        RestoreToDayTime();
    }
    // Raised after the record has changed, so a listener that asks IsDue sees today as done.
    actOnCheckIn.Raise();
    return paid;
}
