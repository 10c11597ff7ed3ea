#pragma once
// Daily7SignManager: the weekly sign-in sheet (Monday to Sunday, once a day, chests at 3, 5 and 7
// signed days) and the sign-in button's red dot. Weeks are compared as Monday-to-Sunday weeks of
// local dates, so a sheet begun late on a Sunday ends at midnight and Monday starts a fresh one.
// The paying steps of the panel live here too, so the sheet and the wallet move together.

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "progression/Daily7SignData.h"
#include "shell/Singleton.h"

#include <functional>
#include <optional>
#include <string_view>

class Daily7SignManager : public Singleton<Daily7SignManager> {
  public:
    static constexpr std::string_view locKey = "Daily Sign Data";
    enum DayState { NotSigned = 0, Signed = 1, Missed = 2 };

    /// What a chest gave: coins or diamonds, or an item (owned already: its price was paid instead).
    struct ChestReward {
        int diamonds = 0;
        bool isSkin = false;
        int itemId = -1;
        bool alreadyOwned = false;
        int coinsInstead = 0;
        int diamondsInstead = 0;
    };
    /// The price of an item in coins and diamonds (skin or weapon), for items already owned.
    using PriceLookup = std::function<std::pair<int, int>(bool isSkin, int id)>;

    engine::Event<bool> ActOnSignRedStateChange;
    bool isRedNeedSet = false;
    /// Signing is always due (the application's test switch).
    bool isForTest = false;

    const Daily7SignData& Data();

    static int ConverWeek(int week) { return week == 0 ? 7 : week; }
    static int CampareWeekDayToDayNow(int dayOfWeek);
    static bool IsInSameWeek(const engine::DateTime& dtmS, const engine::DateTime& dtmE);

    bool isTodayNeedToSign();
    void SignToDay();
    void GetTotalSignReward(int totalDay);
    void CheckWeekDataRefresh();

    /// Signs today and pays 100 to 199 coins (without the coin event, as the pop-up shows them);
    /// nothing when signing is not due.
    std::optional<int> SignAndPay();
    /// The amount a finished video pays again: what the pop-up last showed.
    int LastShownAmount() const { return lastAmount_; }
    bool LastShownIsDiamond() const { return lastIsDiamond_; }
    /// A finished video repeats the last pop-up's reward once, with its event; false when nothing is
    /// left to double.
    bool PayDouble();
    /// Claims a pending chest (3, 5 or 7); nothing when it is not pending.
    std::optional<ChestReward> ClaimChest(int totalDay, const PriceLookup& price);

  private:
    Daily7SignData& Mutable();
    static Daily7SignData NewSheet();
    void Store();
    static std::string TodayKey();

    std::optional<Daily7SignData> data_;
    int lastAmount_ = 0;
    bool lastIsDiamond_ = false;
    bool doubled_ = true;
};
