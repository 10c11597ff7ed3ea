/*
 * Loads one week's sheet on first use, keeps it in memory and writes it back after a sign-in, a
 * claimed chest or the start of a new week. CheckWeekDataRefresh decides whether the sheet still
 * belongs to the current week and updates the red dot, so it should run before the sheet is relied
 * on. SignAndPay and ClaimChest change both sheet and wallet, and they record the last amount so
 * that PayDouble can repeat it once. That record lives in memory and is not part of the stored
 * sheet.
 */
#include "progression/Daily7SignManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/LocalData.h"
#include "profile/UserData.h"
#include "shell/UtilsMethod.h"

#include <algorithm>

using Zanth::Helper::LocalData;

namespace {

// Days since 0001-01-01 of the Monday that opens the date's week.
std::int64_t WeekStart(const engine::DateTime& t) {
    // Whole-day division drops the time of day. Day one of the count is a Monday, and the
    // weekday's offset is taken off: 2 for a Wednesday, 6 for a Sunday.
    const std::int64_t days = t.Ticks() / engine::DateTime::kTicksPerDay;
    return days - (Daily7SignManager::ConverWeek(t.DayOfWeek()) - 1);
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string Daily7SignManager::TodayKey() {
    return std::to_string(engine::Clock::DayOfWeek());
}

Daily7SignData Daily7SignManager::NewSheet() {
    Daily7SignData sheet;
    // Every weekday gets a key, because isTodayNeedToSign treats a missing one as a damaged sheet
    // and refuses to sign.
    for (int d = 0; d < 7; ++d)
        sheet.DayOfWeekState[std::to_string(d)] = NotSigned;
    sheet.LasetReFreshTime = engine::Clock::Now().ToIso8601();
    return sheet;
}

Daily7SignData& Daily7SignManager::Mutable() {
    if (!data_) {
        // Whether a sheet was stored is asked before loading. A fresh one is saved at once, so
        // that its creation time survives a restart and the week check has something to compare.
        const bool stored = engine::PlayerPrefs::HasKey(LocalData::GetLocalDataKey(locKey));
        data_ = LocalData::GetData<Daily7SignData>(locKey, false, NewSheet());
        if (!stored)
            Store();
    }
    return *data_;
}

const Daily7SignData& Daily7SignManager::Data() {
    return Mutable();
}

void Daily7SignManager::Store() {
    if (data_ && !LocalData::SaveData(locKey, *data_, false))
        engine::Log::Error("sign-in sheet could not be stored");
}

int Daily7SignManager::CampareWeekDayToDayNow(int dayOfWeek) {
    const int t = ConverWeek(engine::Clock::DayOfWeek());
    const int d = ConverWeek(dayOfWeek);
    // The result places the given day against today: 1 later, 0 today, -1 earlier. Sunday counts
    // as 7, so on a Wednesday it is still to come, and on a Sunday Monday is past.
    return t < d ? 1 : (t == d ? 0 : -1);
}

// Same Monday-to-Sunday week of the two local dates; the hour of day plays no part, so a sheet made
// on Sunday evening does not reach into Monday.
bool Daily7SignManager::IsInSameWeek(const engine::DateTime& dtmS, const engine::DateTime& dtmE) {
    return WeekStart(dtmS) == WeekStart(dtmE);
}

bool Daily7SignManager::isTodayNeedToSign() {
    if (isForTest)
        return true;
    const auto& states = Mutable().DayOfWeekState;
    const auto it = states.find(TodayKey());
    // A sheet without today's key blocks signing instead of being repaired here.
    if (it == states.end()) {
        engine::Log::Error("sign data error");
        return false;
    }
    return it->second == NotSigned;
}

void Daily7SignManager::SignToDay() {
    if (!isTodayNeedToSign())
        return;
    Daily7SignData& sheet = Mutable();
    sheet.DayOfWeekState[TodayKey()] = Signed;
    sheet.TotalSignDays += 1;
    const int total = sheet.TotalSignDays;
    // The chest becomes pending on the exact day its total is reached: the third sign-in adds 3,
    // the fourth adds nothing. The Contains test keeps a chest from being listed twice.
    if ((total == 3 || total == 5 || total == 7) && !Contains(sheet.TotalSignReward, total))
        sheet.TotalSignReward.push_back(total);
    Store();
    isRedNeedSet = false;
    // Raised after the sheet is changed and stored, so a listener that reads it back sees today as
    // signed.
    ActOnSignRedStateChange.Raise(false);
}

// Takes the chest off the pending list without paying; ClaimChest pays and then calls this.
void Daily7SignManager::GetTotalSignReward(int totalDay) {
    auto& pending = Mutable().TotalSignReward;
    const auto it = std::find(pending.begin(), pending.end(), totalDay);
    if (it == pending.end())
        return;
    pending.erase(it);
    Store();
}

void Daily7SignManager::CheckWeekDataRefresh() {
    Daily7SignData& sheet = Mutable();
    engine::DateTime created;
    const engine::DateTime now = engine::Clock::Now();
    if (engine::DateTime::TryParseIso8601(sheet.LasetReFreshTime, created)) {
        created = created.ToLocalTime();
    } else {
        engine::Log::Error("sign-in sheet has no readable creation time; a new sheet starts");
        created = engine::DateTime();
    }
    // An empty, unreadable or zero time counts as another week, so the sheet is replaced.
    if (!sheet.LasetReFreshTime.empty() && created.Ticks() > 0 && IsInSameWeek(created, now)) {
        // Two dates in one week share a day of the month just when they are the same date. On the
        // creation day nothing is marked, so a sheet begun on Wednesday shows Monday and Tuesday
        // as missed from Thursday on.
        if (created.Day() != now.Day()) {
            for (auto& [day, state] : sheet.DayOfWeekState)
                if (state == NotSigned && CampareWeekDayToDayNow(std::stoi(day)) < 0)
                    state = Missed;
        }
    } else {
        // Signed days and unclaimed chests of the old week lapse with the old sheet.
        data_ = NewSheet();
        Store();
    }
    isRedNeedSet = isTodayNeedToSign();
    ActOnSignRedStateChange.Raise(isRedNeedSet);
}

std::optional<int> Daily7SignManager::SignAndPay() {
    // SignToDay returns nothing, so the check is made here as well; otherwise coins would be paid
    // on a day already signed.
    if (!isTodayNeedToSign())
        return std::nullopt;
    SignToDay();
    const int coins = engine::Random::Range(100, 200);
    Zanth::UserData::Instance().AddCoins(coins, false, false);
    lastAmount_ = coins;
    lastIsDiamond_ = false;
    // Opens one double for this amount. doubled_ starts as true, so nothing can be doubled before
    // the first reward.
    doubled_ = false;
    return coins;
}

// The double repeats what the pop-up showed (coins of a sign-in or diamonds of a chest), once.
bool Daily7SignManager::PayDouble() {
    if (doubled_ || lastAmount_ <= 0)
        return false;
    doubled_ = true;
    if (lastIsDiamond_)
        Zanth::UserData::Instance().AddDaimonds(lastAmount_, true, true);
    else
        Zanth::UserData::Instance().AddCoins(lastAmount_, true, true);
    return true;
}

std::optional<Daily7SignManager::ChestReward> Daily7SignManager::ClaimChest(int totalDay,
                                                                            const PriceLookup& price) {
    if (!Contains(Mutable().TotalSignReward, totalDay))
        return std::nullopt;
    ChestReward reward;
    Zanth::UserData& profile = Zanth::UserData::Instance();
    if (totalDay == 3 || totalDay == 5) {
        // The upper bound is exclusive, so chest 3 gives 20, 40 or 60 diamonds and chest 5 gives
        // 20 to 100 in steps of 20.
        reward.diamonds = 20 * engine::Random::Range(1, totalDay + 1);
        profile.AddDaimonds(reward.diamonds, true, false);
        lastAmount_ = reward.diamonds;
        lastIsDiamond_ = true;
        doubled_ = false;
    } else {
        // The roll runs from 1 to 99: 40 of the values give a skin and the other 59 a weapon.
        reward.isSkin = engine::Random::Range(1, 100) <= 40;
        reward.itemId =
            reward.isSkin ? UtilsMethod::GetPeakFallRandom(1, 5) : UtilsMethod::GetPeakFallRandom(0, 4);
        const Zanth::UserInfo& info = profile.SelfData();
        const auto& owned = reward.isSkin ? info.GotSkins : info.GotWeapons;
        // Ownership has to be read before the item is added, or each new item would look owned.
        reward.alreadyOwned = Contains(owned, reward.itemId);
        if (reward.alreadyOwned) {
            // The tip still says "received": the player gets the item's worth instead.
            const auto [coins, diamonds] =
                price ? price(reward.isSkin, reward.itemId) : std::pair<int, int>{0, 0};
            // A coin price takes precedence: an item at 500 coins and 30 diamonds pays 500 coins
            // and no diamonds. With an empty lookup both are 0 and nothing is paid.
            reward.coinsInstead = coins;
            reward.diamondsInstead = coins > 0 ? 0 : diamonds;
            if (reward.coinsInstead > 0)
                profile.AddCoins(reward.coinsInstead, true, false);
            else if (reward.diamondsInstead > 0)
                profile.AddDaimonds(reward.diamondsInstead, true, false);
        } else if (reward.isSkin) {
            profile.AddSkin(reward.itemId, false);
        } else {
            profile.AddKnife(reward.itemId, false);
        }
        // lastAmount_ may still hold an older reward, and this flag keeps PayDouble from paying
        // it.
        doubled_ = true;  // an item has no double
    }
    // The reward is settled first, then the chest leaves the list, so a second claim finds it no
    // longer pending.
    GetTotalSignReward(totalDay);
    return reward;
}
