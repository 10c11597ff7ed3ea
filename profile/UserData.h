#pragma once
// UserData: owner of the player's profile (UserInfo): loads it on first use (creating and storing the
// first-run record when none is stored or the stored one is unreadable), writes it through after every
// change, and announces changes through class-level events. Every grant and payment in the game goes
// through these operations.
// Callers may rely on: balances never go negative (payments check first; grants and payments of zero
// or less change nothing, and so do negative prices); every change is stored before the operation
// returns; events run synchronously after the fields have changed. Main thread only.
// Start-up: UserData::Instance().Load() once the stored settings are open.

#include "engine/core/Event.h"
#include "profile/UserInfo.h"
#include "shell/Singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zanth {

class UserData : public Singleton<UserData> {
  public:
    static constexpr std::string_view kInsufficientCoins = "Insufficient coins!";
    static constexpr std::string_view kInsufficientDiamonds = "Insufficient diamonds!";
    /// Owning more than this many skins (or weapons) unlocks the collector achievement.
    static constexpr std::size_t kCollectorCount = 5;

    /// `Ranking` and `RankLevel` at the last refresh, so the leaderboard can show how far the player moved.
    inline static int LastRank = 0;
    inline static int Lastlevel = 0;

    inline static engine::Event<int> actOnCurSkinUseChange;    // skin id
    inline static engine::Event<int> actOnCurWeaponUseChange;  // weapon id
    inline static engine::Event<int> actOnNewSkinGot;          // skin id
    /// Skin id, whether it is new, whether it was bought.
    inline static engine::Event<int, bool, bool> actOnSkinGot;
    inline static engine::Event<int> actOnNewWeaponGot;  // weapon id
    /// New total, change (negative for payments), whether to show the grant doubled.
    inline static engine::Event<int, int, bool> actOnCoinChange;
    inline static engine::Event<int, int, bool> actOnDaimondChange;
    inline static engine::Event<int> actOnRankStarCountAdd;         // the profile's new RankId
    inline static engine::Event<int> actOnRankUpgradeStarCountAdd;  // stars added

    /// Reads the stored profile now rather than on first use.
    void Load() { Self(); }
    const UserInfo& SelfData() { return Self(); }
    /// Stores the profile (loading it first if that has not happened yet).
    void SetUserData();
    void RefreshLastValue();

    void SetUserLv(int lv);
    /// Stores a name the player chose (validated by the name dialog) and marks the name as set.
    void SetUserName(std::string name);
    void SetUserRank(int rank);
    /// Stores how many players the leaderboard says were passed since the last look.
    void SetLastBeyond(int count);

    void AddCoins(int count, bool isCallEvent, bool isX2Show);
    bool ReduiceCoins(int count);
    void AddDaimonds(int count, bool isCallEvent, bool isX2Show);
    bool DaimondTicks(int count);
    bool ReduiceDaimondGetTimeSkin(int id, int price);

    void AddSkin(int id, bool showJustNew);
    void AddKnife(int id, bool showJustNew);
    /// True when a new skin was bought. A price of 0 grants it. An item already owned is not charged
    /// again and gives false.
    bool BuySkinByCoin(int id, int price, bool isShowNotEnough);
    bool BuySkinByDiamond(int id, int price, bool isShowNotEnough);
    bool BuyWeaponByCoin(int id, int price, bool isShowNotEnough);
    bool BuyWeaponByDiamond(int id, int price, bool isShowNotEnough);

    bool SetCurUseSkinId(int id);
    bool SetCurUseSkinIdNoCheckGot(int id);
    bool SetCurUseWeaponId(int id);

    void AddTotalKill(int add);
    /// Adds stars and moves the rank to the last rank table row whose AddPerStar the new total reaches.
    void AddRankUpgradeStar(int count);

    /// Clears the class-level events and values (tests; the instance itself resets with ResetForTests).
    static void ResetClassStateForTests();

  private:
    enum class Currency { Coin, Diamond };
    enum class ItemKind { Skin, Weapon };

    UserInfo& Self();
    int& Balance(Currency currency);
    void RaiseBalanceChange(Currency currency, int change, bool isX2Show);
    void Grant(Currency currency, int count, bool isCallEvent, bool isX2Show);
    bool Pay(Currency currency, int count);
    bool BuyItem(ItemKind kind, Currency currency, int id, int price, bool isShowNotEnough);
    void AddOwned(ItemKind kind, int id);
    bool Equip(ItemKind kind, int id, bool checkOwned, bool report);

    std::optional<UserInfo> self;
};

}  // namespace Zanth
