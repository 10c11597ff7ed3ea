/*
 * Holds the single profile in memory and routes reads and changes through Self, which loads,
 * checks and repairs the stored record the first time it is needed. An operation typically tests
 * its conditions, edits the profile fields, raises events and saves the whole record with
 * SetUserData. Coins and diamonds share the same private code (Grant, Pay, BuyItem), as do skins
 * and weapons (BuyItem, Equip); the public methods mostly pick the currency or item kind.
 * Achievements, analytics and tips are reached through their Current() interfaces.
 */
#include "profile/UserData.h"

#include "engine/core/Log.h"
#include "profile/Const.h"
#include "profile/IItemCatalog.h"
#include "profile/IProfileAchievements.h"
#include "profile/IProfileAnalytics.h"
#include "profile/IProfileTips.h"
#include "profile/IRankTable.h"
#include "profile/LocalData.h"
#include "profile/UserInfoCheck.h"

#include <algorithm>
#include <limits>

namespace Zanth {
namespace {

// Totals saturate instead of overflowing into negative numbers.
int SaturatingAdd(int total, int add) {
    // Tests by subtraction because the sum itself could overflow. With total 2147483600 and add
    // 100, the limit is 2147483547, so the result is the maximum, 2147483647. Only positive
    // additions are guarded; the callers here turn away zero and negative counts first.
    if (add > 0 && total > std::numeric_limits<int>::max() - add)
        return std::numeric_limits<int>::max();
    return total + add;
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

const char* AnalyticsName(bool coins) {
    return coins ? "Coin" : "Tick";
}

}  // namespace

UserInfo& UserData::Self() {
    if (!self) {
        // A record that fails the check is kept under the backup key like an unreadable one.
        auto stored = Helper::LocalData::GetCheckedData<std::optional<UserInfo>>(
            Const::PrefKeys::UserData, true, [](const std::optional<UserInfo>& info) {
                // An absent record is not a fault: it passes the check and leads to the first-run
                // branch below.
                return info ? UserInfoCheck::Problem(*info, IItemCatalog::Current()) : std::nullopt;
            });
        if (stored) {
            // Repairs are made to the copy in memory and reach storage with the next SetUserData.
            for (const std::string& change : UserInfoCheck::Clamp(*stored, IRankTable::Current().Ranks()))
                engine::Log::Warning("Stored profile: {}", change);
            self = std::move(*stored);
        } else {
            self = UserInfo::CreateDefault();
            Helper::LocalData::SaveData(Const::PrefKeys::UserData, *self, true);
        }
        // self must be filled by now, because RefreshLastValue calls Self again and would
        // otherwise start the load over.
        RefreshLastValue();
    }
    return *self;
}

void UserData::SetUserData() {
    // Loading first means a save before the first read can never replace the stored profile.
    Helper::LocalData::SaveData(Const::PrefKeys::UserData, Self(), true);
}

void UserData::RefreshLastValue() {
    LastRank = Self().Ranking;
    Lastlevel = Self().RankLevel;
}

void UserData::SetUserLv(int lv) {
    // Changes the level alone; RankId and the star total stay as they are.
    Self().RankLevel = lv;
    SetUserData();
}

void UserData::SetUserName(std::string name) {
    UserInfo& info = Self();
    info.Name = std::move(name);
    info.isHadSetName = true;
    SetUserData();
}

void UserData::SetUserRank(int rank) {
    // LastRank keeps the earlier position until RefreshLastValue runs, so the two can be compared
    // in the meantime.
    Self().Ranking = rank;
    SetUserData();
}

void UserData::SetLastBeyond(int count) {
    Self().LastBeyond = count;
    SetUserData();
}

// Returns a reference into the profile, so an assignment through it changes the balance at once;
// the caller still has to save.
int& UserData::Balance(Currency currency) {
    return currency == Currency::Coin ? Self().CoinCount : Self().DaimondCount;
}

void UserData::RaiseBalanceChange(Currency currency, int change, bool isX2Show) {
    if (currency == Currency::Coin) {
        actOnCoinChange(Self().CoinCount, change, isX2Show);
    } else {
        actOnDaimondChange(Self().DaimondCount, change, isX2Show);
    }
}

void UserData::Grant(Currency currency, int count, bool isCallEvent, bool isX2Show) {
    if (count <= 0)
        return;
    int& balance = Balance(currency);
    balance = SaturatingAdd(balance, count);
    // The balance is already raised here, so handlers receive the new total. Without isCallEvent
    // the grant is silent for listeners but is still stored and reported to analytics.
    if (isCallEvent)
        RaiseBalanceChange(currency, count, isX2Show);
    SetUserData();
    IProfileAnalytics::Current().EarnVirtualCurrency(AnalyticsName(currency == Currency::Coin), count);
}

bool UserData::Pay(Currency currency, int count) {
    int& balance = Balance(currency);
    // A count of 0 is refused here, whereas BuyItem and ReduiceDaimondGetTimeSkin accept a price
    // of 0. With 300 coins and a count of 120 the balance becomes 180 and the event carries 180
    // and -120; a count of 301 gives false and changes nothing.
    if (count <= 0 || balance < count)
        return false;
    balance -= count;
    RaiseBalanceChange(currency, -count, false);
    SetUserData();
    IProfileAnalytics::Current().SpendVirtualCurrency(AnalyticsName(currency == Currency::Coin), count);
    return true;
}

void UserData::AddCoins(int count, bool isCallEvent, bool isX2Show) {
    Grant(Currency::Coin, count, isCallEvent, isX2Show);
}

bool UserData::ReduiceCoins(int count) {
    return Pay(Currency::Coin, count);
}

void UserData::AddDaimonds(int count, bool isCallEvent, bool isX2Show) {
    Grant(Currency::Diamond, count, isCallEvent, isX2Show);
}

bool UserData::DaimondTicks(int count) {
    return Pay(Currency::Diamond, count);
}

// Takes the payment only: the id is unused and no skin is added to GotSkins, so true means just
// that the diamonds were deducted. A price of 0 succeeds and raises an event with a change of 0.
bool UserData::ReduiceDaimondGetTimeSkin(int /*id*/, int price) {
    int& balance = Balance(Currency::Diamond);
    if (price < 0 || balance < price)
        return false;
    balance -= price;
    RaiseBalanceChange(Currency::Diamond, -price, false);
    SetUserData();
    return true;
}

void UserData::AddOwned(ItemKind kind, int id) {
    std::vector<int>& owned = kind == ItemKind::Skin ? Self().GotSkins : Self().GotWeapons;
    owned.push_back(id);
}

void UserData::AddSkin(int id, bool showJustNew) {
    if (Contains(Self().GotSkins, id)) {
        // For a skin already owned, showJustNew suppresses the event; otherwise listeners are told
        // that it is not new. Nothing is stored, since nothing changed.
        if (!showJustNew)
            actOnSkinGot(id, false, false);
        return;
    }
    AddOwned(ItemKind::Skin, id);
    actOnNewSkinGot(id);
    actOnSkinGot(id, true, false);
    SetUserData();
    // The size already includes the new skin, and the first-run skin counts too, so the sixth
    // entry is the first to pass the limit of 5.
    if (Self().GotSkins.size() > kCollectorCount)
        IProfileAchievements::Current().Unlock(ProfileAchievement::Collector);
}

// Unlike AddSkin this raises no event, either for a new weapon or for a repeated one.
void UserData::AddKnife(int id, bool /*showJustNew*/) {
    if (Contains(Self().GotWeapons, id))
        return;
    AddOwned(ItemKind::Weapon, id);
    SetUserData();
    if (Self().GotWeapons.size() > kCollectorCount)
        IProfileAchievements::Current().Unlock(ProfileAchievement::Collector);
}

bool UserData::BuyItem(ItemKind kind, Currency currency, int id, int price, bool isShowNotEnough) {
    const bool isSkin = kind == ItemKind::Skin;
    if (price < 0) {
        engine::Log::Warning("Refused to sell {} {} at the negative price {}", isSkin ? "skin" : "weapon", id,
                             price);
        return false;
    }
    // The balance is tested before ownership, so the tip depends on the price alone. Nothing has
    // been changed up to this point.
    if (Balance(currency) < price) {
        if (isShowNotEnough)
            IProfileTips::Current().ShowTips(currency == Currency::Coin ? kInsufficientCoins
                                                                        : kInsufficientDiamonds);
        return false;
    }
    // A reference, not a copy: the size test at the end has to see the id that AddOwned appends.
    const std::vector<int>& owned = isSkin ? Self().GotSkins : Self().GotWeapons;
    if (Contains(owned, id)) {
        // Already owned: the player is not charged a second time.
        SetUserData();
        if (isSkin)
            actOnSkinGot(id, false, true);
        return false;
    }
    Balance(currency) -= price;
    // Balance handlers run before the item is added to the profile; the item events further down
    // run after it is added and saved.
    RaiseBalanceChange(currency, -price, false);
    AddOwned(kind, id);
    SetUserData();
    if (isSkin) {
        actOnNewSkinGot(id);
        actOnSkinGot(id, true, true);
    } else {
        actOnNewWeaponGot(id);
    }
    if (owned.size() > kCollectorCount)
        IProfileAchievements::Current().Unlock(ProfileAchievement::Collector);
    return true;
}

bool UserData::BuySkinByCoin(int id, int price, bool isShowNotEnough) {
    return BuyItem(ItemKind::Skin, Currency::Coin, id, price, isShowNotEnough);
}

bool UserData::BuySkinByDiamond(int id, int price, bool isShowNotEnough) {
    return BuyItem(ItemKind::Skin, Currency::Diamond, id, price, isShowNotEnough);
}

bool UserData::BuyWeaponByCoin(int id, int price, bool isShowNotEnough) {
    return BuyItem(ItemKind::Weapon, Currency::Coin, id, price, isShowNotEnough);
}

bool UserData::BuyWeaponByDiamond(int id, int price, bool isShowNotEnough) {
    return BuyItem(ItemKind::Weapon, Currency::Diamond, id, price, isShowNotEnough);
}

bool UserData::Equip(ItemKind kind, int id, bool checkOwned, bool report) {
    const bool isSkin = kind == ItemKind::Skin;
    UserInfo& info = Self();
    // Without checkOwned an id that is not in the owned list can be put on.
    if (checkOwned && !Contains(isSkin ? info.GotSkins : info.GotWeapons, id))
        return false;
    (isSkin ? info.CurUserSkinId : info.curUseWeaponId) = id;
    SetUserData();
    if (isSkin) {
        actOnCurSkinUseChange(id);
    } else {
        actOnCurWeaponUseChange(id);
    }
    // Id 0 is the weapon a first-run profile already uses, so returning to it does not count as a
    // new look.
    if (id != 0)
        IProfileAchievements::Current().Unlock(ProfileAchievement::NewLook);
    if (report) {
        IProfileAnalytics::Current().CustomSetEvent(isSkin ? "skin_use" : "weapon",
                                                    isSkin ? "skinId" : "weaponId", std::to_string(id));
    }
    return true;
}

bool UserData::SetCurUseSkinId(int id) {
    return Equip(ItemKind::Skin, id, true, true);
}

bool UserData::SetCurUseSkinIdNoCheckGot(int id) {
    // Skips the ownership test and the analytics report, so it cannot fail; saving, the event and
    // the achievement still happen.
    return Equip(ItemKind::Skin, id, false, false);
}

bool UserData::SetCurUseWeaponId(int id) {
    return Equip(ItemKind::Weapon, id, true, true);
}

void UserData::AddTotalKill(int add) {
    if (add <= 0)
        return;
    Self().TotalKill = SaturatingAdd(Self().TotalKill, add);
    SetUserData();
}

void UserData::AddRankUpgradeStar(int count) {
    if (count <= 0)
        return;
    UserInfo& info = Self();
    const int total = SaturatingAdd(info.RankUpgradeStar, count);
    const std::vector<RankStep> ranks = IRankTable::Current().Ranks();
    std::optional<RankStep> reached;
    // AddPerStar is compared with the whole star total, and the rows must be in ascending order
    // because the loop stops at the first one out of reach. With rows at 0, 10 and 30 and a total
    // of 12, the row at 10 is chosen. One call may pass several rows, and only the last one
    // reached counts.
    for (const RankStep& row : ranks) {
        if (row.AddPerStar > total)
            break;
        reached = row;
    }
    if (!reached && !ranks.empty())
        engine::Log::Warning("The rank table has no row for {} stars; the rank stays as it is", total);

    // The stars are kept even when the table is empty or has no row for them; only the rank is
    // left alone.
    info.RankUpgradeStar = total;
    const bool rankChanged = reached && reached->RankId != info.RankId;
    // RankLevel is rewritten only together with a new RankId, so a level set through SetUserLv
    // lasts until the next change of rank.
    if (rankChanged) {
        info.RankId = reached->RankId;
        info.RankLevel = reached->Rank;
        IProfileAnalytics::Current().SetUserLevel(reached->Rank);
        actOnRankStarCountAdd(info.RankId);
    }
    actOnRankUpgradeStarCountAdd(count);
    SetUserData();
}

void UserData::ResetClassStateForTests() {
    // These members are static and outlive the instance, so handlers from one test would otherwise
    // still run in the next.
    LastRank = 0;
    Lastlevel = 0;
    actOnCurSkinUseChange.Clear();
    actOnCurWeaponUseChange.Clear();
    actOnNewSkinGot.Clear();
    actOnSkinGot.Clear();
    actOnNewWeaponGot.Clear();
    actOnCoinChange.Clear();
    actOnDaimondChange.Clear();
    actOnRankStarCountAdd.Clear();
    actOnRankUpgradeStarCountAdd.Clear();
}

}  // namespace Zanth
