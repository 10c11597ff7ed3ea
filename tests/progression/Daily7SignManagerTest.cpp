// The weekly sign-in sheet on a pinned local clock: week boundaries, missed days, chests and the
// doubling, over the real settings store. 2026-12-21 is a Monday.

#include "ProgressionFixture.h"
#include "profile/LocalData.h"

#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"

#include <vector>

namespace {

using progressiontest::ProgressionFixture;

class Daily7SignTest : public ProgressionFixture {
  protected:
    static Daily7SignManager& sign() { return Daily7SignManager::Instance(); }
    // Keys are the day of the week as text, with "1" for Monday up to "6" for Saturday and "0" for
    // Sunday. at() throws on a missing key, so a sheet must have been made by CheckWeekDataRefresh
    // first.
    static int State(int dayOfWeek) { return sign().Data().DayOfWeekState.at(std::to_string(dayOfWeek)); }
    // Signs on each given day of December 2026 (a run each), refreshing as the game's start does.
    void SignOn(const std::vector<int>& days) {
        // The days must be given in ascending order, as the clock is moved to each in turn. A
        // failed ASSERT leaves only this helper, and the calling test carries on.
        for (int d : days) {
            At(2026, 12, d);
            sign().CheckWeekDataRefresh();
            ASSERT_TRUE(sign().SignAndPay().has_value()) << "day " << d;
        }
    }
};

// Two dates less than a day apart can fall in different weeks (Sunday 20:00 and Monday 8:00),
// while Monday 0:00 and Sunday 23:00 share one. The answer therefore can't come from the elapsed
// time alone. The 24 December pair also runs backwards in time, so the order of the arguments must
// not matter there.
TEST_F(Daily7SignTest, WeeksAreMondayToSundayOfLocalDates) {
    using engine::DateTime;
    using engine::DateTimeKind;
    struct Case {
        DateTime s, e;
        bool same;
    };
    const auto L = [](int m, int d, int h) { return DateTime(2026, m, d, h, 0, 0, DateTimeKind::Local); };
    const std::vector<Case> cases = {
        {L(12, 21, 0), L(12, 27, 23), true},    // Monday to Sunday night
        {L(12, 27, 20), L(12, 28, 8), false},   // Sunday evening to Monday morning
        {L(12, 24, 23), L(12, 24, 1), true},    // the same date
        {L(12, 20, 12), L(12, 21, 12), false},  // Sunday then Monday
        {L(12, 21, 0), L(12, 28, 0), false},    // a week apart
        {L(12, 31, 9), L(1, 1, 9), false},      // years differ: not the same week
    };
    for (const Case& c : cases)
        EXPECT_EQ(Daily7SignManager::IsInSameWeek(c.s, c.e), c.same)
            << c.s.ToIso8601() << " " << c.e.ToIso8601();
}

// The second refresh on Thursday checks that refreshing again on the creation day changes nothing.
// By Saturday, days 1 to 5 turn Missed, including Thursday itself, which was never signed. Sunday
// has the number 0 but closes the week, so a plain "smaller than today" test would wrongly mark it
// as missed.
TEST_F(Daily7SignTest, ASheetMadeOnThursdayMarksPastDaysMissedOnlyOnALaterDay) {
    At(2026, 12, 24);  // Thursday
    sign().CheckWeekDataRefresh();
    EXPECT_EQ(State(1), Daily7SignManager::NotSigned);
    EXPECT_TRUE(sign().isTodayNeedToSign());
    EXPECT_TRUE(sign().isRedNeedSet);
    sign().CheckWeekDataRefresh();
    EXPECT_EQ(State(1), Daily7SignManager::NotSigned);  // its creation day marks nothing
    At(2026, 12, 26);                                   // Saturday
    sign().CheckWeekDataRefresh();
    for (int d : {1, 2, 3, 4, 5})
        EXPECT_EQ(State(d), Daily7SignManager::Missed) << d;
    EXPECT_EQ(State(6), Daily7SignManager::NotSigned);
    EXPECT_EQ(State(0), Daily7SignManager::NotSigned);
}

TEST_F(Daily7SignTest, ASundayEveningSheetDoesNotLetMondayBeSignedTwice) {
    At(2026, 12, 27, 20);
    sign().CheckWeekDataRefresh();
    ASSERT_TRUE(sign().SignAndPay());
    At(2026, 12, 28, 9);  // Monday morning: a new week
    sign().CheckWeekDataRefresh();
    // The count drops from Sunday's 1 to 0, which shows that Monday got a fresh sheet.
    EXPECT_EQ(sign().Data().TotalSignDays, 0);
    ASSERT_TRUE(sign().SignAndPay());
    At(2026, 12, 28, 21);
    // A refresh later on the same Monday must keep the sheet. Were it made anew, the day would be
    // open again and could be paid a second time.
    sign().CheckWeekDataRefresh();
    EXPECT_FALSE(sign().isTodayNeedToSign());
    EXPECT_FALSE(sign().SignAndPay());
    EXPECT_EQ(sign().Data().TotalSignDays, 1);
}

TEST_F(Daily7SignTest, SigningPaysOnceADayClearsTheDotAndIsStored) {
    std::vector<bool> dots;
    // Subscribed before the first refresh, because that refresh already raises the event with
    // true. Signing raises it with false, and the refused second attempt raises nothing, hence
    // exactly two entries.
    sign().ActOnSignRedStateChange.Subscribe([&](bool on) { dots.push_back(on); });
    At(2026, 12, 22);
    sign().CheckWeekDataRefresh();
    const int before = Coins();
    const std::optional<int> paid = sign().SignAndPay();
    ASSERT_TRUE(paid);
    EXPECT_GE(*paid, 100);
    EXPECT_LE(*paid, 199);
    EXPECT_EQ(Coins(), before + *paid);
    EXPECT_FALSE(sign().SignAndPay());
    EXPECT_EQ(dots, (std::vector<bool>{true, false}));
    // Only what was written to the store survives this, so the count and the signed day below are
    // read back from there.
    NewRun();
    Daily7SignManager::Instance().CheckWeekDataRefresh();
    EXPECT_EQ(Daily7SignManager::Instance().Data().TotalSignDays, 1);
    EXPECT_FALSE(Daily7SignManager::Instance().isTodayNeedToSign());
}

// Chests appear at 3, 5 and 7 sign-ins and are claimed by that number. Claiming 5 leaves 3 and 7;
// asking again for 5, or for 4, which never had a chest, gives nothing. The diamonds come in steps
// of 20, from 20 to 100.
TEST_F(Daily7SignTest, SevenDaysMakeThreeChestsAndClaimingOneRemovesOnlyIt) {
    SignOn({21, 22, 23, 24, 25, 26, 27});
    EXPECT_EQ(sign().Data().TotalSignReward, (std::vector<int>{3, 5, 7}));
    const int before = Diamonds();
    const auto chest = sign().ClaimChest(5, nullptr);
    ASSERT_TRUE(chest);
    EXPECT_GE(chest->diamonds, 20);
    EXPECT_LE(chest->diamonds, 100);
    EXPECT_EQ(chest->diamonds % 20, 0);
    EXPECT_EQ(Diamonds(), before + chest->diamonds);
    EXPECT_EQ(sign().Data().TotalSignReward, (std::vector<int>{3, 7}));
    EXPECT_FALSE(sign().ClaimChest(5, nullptr));
    EXPECT_FALSE(sign().ClaimChest(4, nullptr));
}

TEST_F(Daily7SignTest, ANewWeekLosesUnclaimedChests) {
    SignOn({21, 22, 23});
    EXPECT_EQ(sign().Data().TotalSignReward, (std::vector<int>{3}));
    At(2026, 12, 28);
    sign().CheckWeekDataRefresh();
    EXPECT_TRUE(sign().Data().TotalSignReward.empty());
    EXPECT_FALSE(sign().ClaimChest(3, nullptr));
}

// PayDouble repeats the latest reward and then uses it up. The sign-in on the 23rd leaves coins to
// double, but the chest claimed after it takes their place, so the double pays the chest's
// diamonds and no coins.
TEST_F(Daily7SignTest, TheDoubleRepeatsWhatThePopUpShowedOnce) {
    SignOn({21, 22});
    const int signCoins = sign().LastShownAmount();
    int coins = Coins();
    EXPECT_TRUE(sign().PayDouble());
    EXPECT_EQ(Coins(), coins + signCoins);
    EXPECT_FALSE(sign().PayDouble());  // one double per pop-up
    SignOn({23});
    const auto chest = sign().ClaimChest(3, nullptr);
    ASSERT_TRUE(chest);
    coins = Coins();
    const int diamonds = Diamonds();
    EXPECT_TRUE(sign().PayDouble());
    EXPECT_EQ(Coins(), coins);  // not the last sign-in's coins
    EXPECT_EQ(Diamonds(), diamonds + chest->diamonds);
}

TEST_F(Daily7SignTest, SeededSevenDayDrawsGrantNewItemsOrPayTheOwnedOnesPrice) {
    // The pair is coins, then diamonds: an owned skin is worth 700 coins and an owned knife 40
    // diamonds. With different currencies, a mix-up of the two kinds shows in the balances.
    const auto price = [](bool isSkin, int) { return isSkin ? std::pair{700, 0} : std::pair{0, 40}; };
    int owned = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // The store is emptied before the new run, so each seed starts without the last one's
        // sheet, items or balances.
        engine::PlayerPrefs::DeleteAll();
        NewRun();
        engine::Random::InitState(seed);
        SignOn({21, 22, 23, 24, 25, 26, 27});
        // The likeliest draws are owned already.
        Zanth::UserData::Instance().AddSkin(4, false);
        Zanth::UserData::Instance().AddKnife(3, false);
        // Taken by value, because the claim changes the live profile and the sizes before and
        // after are compared below.
        const Zanth::UserInfo info = Zanth::UserData::Instance().SelfData();
        const int coins = Coins();
        const int diamonds = Diamonds();
        const auto chest = sign().ClaimChest(7, price);
        ASSERT_TRUE(chest);
        const auto& before = chest->isSkin ? info.GotSkins : info.GotWeapons;
        const auto& after = chest->isSkin ? Zanth::UserData::Instance().SelfData().GotSkins
                                          : Zanth::UserData::Instance().SelfData().GotWeapons;
        if (chest->isSkin) {
            EXPECT_GE(chest->itemId, 2);
            EXPECT_LE(chest->itemId, 5);
        } else {
            EXPECT_GE(chest->itemId, 1);
            EXPECT_LE(chest->itemId, 4);
        }
        if (chest->alreadyOwned) {
            ++owned;
            EXPECT_EQ(after.size(), before.size());
            EXPECT_EQ(Coins() - coins, chest->isSkin ? 700 : 0);
            EXPECT_EQ(Diamonds() - diamonds, chest->isSkin ? 0 : 40);
        } else {
            EXPECT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(Coins(), coins);
        }
        // The seven-day chest leaves nothing to double, whether it gave an item or its price.
        EXPECT_FALSE(sign().PayDouble());
    }
    // Over the 30 seeds both outcomes must occur, or one of the branches above would have gone
    // unchecked.
    EXPECT_GT(owned, 0);
    EXPECT_LT(owned, 30);
}

TEST_F(Daily7SignTest, ASheetWithoutTodaysStateIsNotDue) {
    At(2026, 12, 22);
    // The record has a refresh time of today but no day states. It is saved before NewRun so that
    // the new manager loads it, and the refresh on the same date does not fill it in. A missing
    // state must count as nothing to sign, not as unsigned.
    Daily7SignData broken;
    broken.LasetReFreshTime = engine::Clock::Now().ToIso8601();
    ASSERT_TRUE(Zanth::Helper::LocalData::SaveData(Daily7SignManager::locKey, broken, false));
    NewRun();
    Daily7SignManager::Instance().CheckWeekDataRefresh();
    EXPECT_FALSE(Daily7SignManager::Instance().isTodayNeedToSign());
    EXPECT_FALSE(Daily7SignManager::Instance().SignAndPay());
}

}  // namespace
