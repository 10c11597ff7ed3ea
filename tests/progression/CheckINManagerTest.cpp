// The check-in calendar on a pinned local clock over the real (enciphered) store.

#include "ProgressionFixture.h"
#include "profile/LocalData.h"

#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using progressiontest::ProgressionFixture;

// Replaces the shipped table with four rows, one each for coins, diamonds, a skin and a game, so
// that a test can walk past the last day in five visits.
class CheckINTest : public ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // A row is day, kind, amount. For the skin row the third value is the skin's id, which the
        // reward test looks up in GotSkins.
        checkIn().SetCfg({{1, CheckINConfig::Coins, 50},
                          {2, CheckINConfig::Diamonds, 5},
                          {3, CheckINConfig::Skin, 3},
                          {4, CheckINConfig::Game, 0}});
    }
    static CheckINManager& checkIn() { return CheckINManager::Instance(); }
};

// The next day follows from how many check-ins were made, not from the calendar: six visits here
// pay days 1 to 4 and are refused twice. Only the day of the year of the last check-in is
// compared, so 20 January 2028 (day 20) matches 20 January 2027 and is refused, while 1 January
// (day 1) differs from 31 December (day 365) and pays.
TEST_F(CheckINTest, EachDatePaysTheNextNumberedDayWhateverTheGaps) {
    struct Visit {
        int year, month, day;
        int paysDay;  // 0: refused
    };
    const std::vector<Visit> visits = {
        {2026, 12, 31, 1},  // 31 December
        {2026, 12, 31, 0},  // again that date
        {2027, 1, 1, 2},    // 1 January after 31 December
        {2027, 1, 20, 3},   // weeks later: no streak lost
        {2028, 1, 20, 0},   // the same day of the year a year on counts as done
        {2028, 1, 21, 4},
    };
    for (const Visit& v : visits) {
        At(v.year, v.month, v.day);
        const std::optional<CheckINConfig> paid = checkIn().CheckIn(1);
        EXPECT_EQ(paid ? paid->Day : 0, v.paysDay) << v.year << "-" << v.month << "-" << v.day;
    }
    EXPECT_EQ(checkIn().Data().TotalCheckInDay, 4);
}

TEST_F(CheckINTest, RewardsByKindAndTheDoubledDay) {
    const int coins = Coins();
    At(2027, 3, 1);
    // The argument multiplies the amount: 50 x 2 = 100.
    checkIn().CheckIn(2);  // a doubled coin day
    EXPECT_EQ(Coins(), coins + 100);
    At(2027, 3, 2);
    const int diamonds = Diamonds();
    checkIn().CheckIn(1);
    EXPECT_EQ(Diamonds(), diamonds + 5);
    At(2027, 3, 3);
    checkIn().CheckIn(2);  // a skin is granted once, free, doubled or not
    const auto& skins = Zanth::UserData::Instance().SelfData().GotSkins;
    // Counts instead of searching, so a doubled day that added the skin twice would fail.
    EXPECT_EQ(std::count(skins.begin(), skins.end(), 3), 1);
    EXPECT_EQ(Coins(), coins + 100);
    At(2027, 3, 4);
    EXPECT_TRUE(checkIn().CheckIn(1));  // a game day pays nothing but counts
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_EQ(checkIn().Data().TotalCheckInDay, 4);
}

TEST_F(CheckINTest, PastTheLastDayNothingIsDueOrRecorded) {
    for (int d = 1; d <= 4; ++d) {
        At(2027, 5, d);
        EXPECT_TRUE(checkIn().IsDue());
        ASSERT_TRUE(checkIn().CheckIn(1));
    }
    At(2027, 5, 5);
    // Four days done makes the next number 5, which has no row. That differs from -1, the answer
    // for a date already checked in.
    EXPECT_EQ(checkIn().CheckTotalDayOfCheckIN(), 5);
    EXPECT_FALSE(checkIn().IsDue());
    int raised = 0;
    // Subscribed after the four paid days, so the count of 1 belongs to the refused call: the
    // event is raised even when nothing is paid.
    CheckINManager::actOnCheckIn.Subscribe([&] { ++raised; });
    EXPECT_FALSE(checkIn().CheckIn(1));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(checkIn().Data().TotalCheckInDay, 4);
}

TEST_F(CheckINTest, TheRecordIsStoredEncipheredAndReadNextRun) {
    At(2027, 2, 10);
    ASSERT_TRUE(checkIn().CheckIn(1));
    const std::string key = Zanth::Helper::LocalData::GetLocalDataKey(CheckINManager::kDataKey);
    EXPECT_EQ(engine::PlayerPrefs::GetString(key).find("TotalCheckInDay"), std::string::npos);
    NewRun();
    EXPECT_EQ(CheckINManager::Instance().Data().TotalCheckInDay, 1);
    // 10 February is day 31 + 10 = 41 of the year.
    EXPECT_EQ(CheckINManager::Instance().Data().LastCheckInDayOfYear, 41);
    EXPECT_EQ(CheckINManager::Instance().CheckTotalDayOfCheckIN(), -1);
}

TEST_F(CheckINTest, TheShippedTableHoldsThirtyDaysOfEveryKind) {
    // Drops the table that SetUp installed, so the next Instance() brings the shipped one.
    CheckINManager::ResetForTests();
    const auto& rows = CheckINManager::Instance().CheckINCfg();
    ASSERT_EQ(rows.size(), 30u);
    std::set<int> kinds;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Day, static_cast<int>(i) + 1);
        kinds.insert(rows[i].RewardType);
    }
    EXPECT_TRUE(kinds.count(CheckINConfig::Coins) && kinds.count(CheckINConfig::Diamonds) &&
                kinds.count(CheckINConfig::Skin));
}

}  // namespace
