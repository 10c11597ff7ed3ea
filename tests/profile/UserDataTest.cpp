/*
 * Drives the profile singleton through its public calls and checks the outcome in several places:
 * the live record, the raised events, the recorders and the copy in player prefs. The early tests
 * cover loading, where a stored record is accepted, corrected or set aside for a new one. Many
 * later ones are tables of cases, run against a newly created profile of 300 coins, skin 1 and
 * weapon 0. Changes are expected to save themselves, so Stored() is compared with SelfData()
 * without an explicit save. A stored record has to be planted after Restart() and before the first
 * use of Data().
 */
#include "ProfileFixture.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/json/JsonSerializer.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/Const.h"
#include "profile/DESEncoder.h"
#include "profile/IItemCatalog.h"
#include "profile/LocalData.h"
#include "profile/UserData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Zanth::ProfileAchievement;
using Zanth::UserData;
using Zanth::UserInfo;

constexpr const char* kStorageKey = "Ringblade_User_Data_Location";

std::string Flag(bool value, const char* yes, const char* no) {
    return value ? yes : no;
}

class UserDataTest : public profiletest::ProfileFixture {
  protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The last number of a row is the star count it starts at: 0 to 4 stars fall in the first
        // row, 5 to 14 in the second, 15 and up in the third.
        ranks->rows = {{1, 1, 0}, {2, 2, 5}, {3, 3, 15}};
    }

    UserData& Data() { return UserData::Instance(); }

    /// Records every event of the profile as text, in the order raised.
    void ListenToEvents() {
        // The events belong to the class, not to an instance, and the handlers capture this test.
        // ResetState() has to drop them, which is also why the tables subscribe again after
        // Restart(); handlers left over would record an event twice.
        UserData::actOnCoinChange.Subscribe([this](int total, int change, bool x2) {
            events.push_back("coin " + std::to_string(total) + " " + std::to_string(change) +
                             Flag(x2, " x2", ""));
        });
        UserData::actOnDaimondChange.Subscribe([this](int total, int change, bool x2) {
            events.push_back("diamond " + std::to_string(total) + " " + std::to_string(change) +
                             Flag(x2, " x2", ""));
        });
        UserData::actOnNewSkinGot.Subscribe(
            [this](int id) { events.push_back("newSkin " + std::to_string(id)); });
        UserData::actOnSkinGot.Subscribe([this](int id, bool isNew, bool bought) {
            events.push_back("skinGot " + std::to_string(id) + Flag(isNew, " new", " old") +
                             Flag(bought, " bought", " free"));
        });
        UserData::actOnNewWeaponGot.Subscribe(
            [this](int id) { events.push_back("newWeapon " + std::to_string(id)); });
        UserData::actOnCurSkinUseChange.Subscribe(
            [this](int id) { events.push_back("skinUse " + std::to_string(id)); });
        UserData::actOnCurWeaponUseChange.Subscribe(
            [this](int id) { events.push_back("weaponUse " + std::to_string(id)); });
        UserData::actOnRankStarCountAdd.Subscribe(
            [this](int rankId) { events.push_back("rank " + std::to_string(rankId)); });
        UserData::actOnRankUpgradeStarCountAdd.Subscribe(
            [this](int stars) { events.push_back("stars " + std::to_string(stars)); });
    }

    /// The profile as stored, read the way the next run will read it.
    UserInfo Stored() {
        const auto stored =
            Zanth::Helper::LocalData::GetData<std::optional<UserInfo>>(Const::PrefKeys::UserData, true);
        // An ASSERT can't be used in a function that returns a value, so a missing record fails
        // the test here and a default one is returned to let it finish.
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(UserInfo{});
    }

    std::vector<std::string> events;
};

TEST_F(UserDataTest, FirstRunCreatesAndStoresTheDefaultProfile) {
    EXPECT_FALSE(PlayerPrefs::HasKey(kStorageKey));
    Data().Load();
    const UserInfo& info = Data().SelfData();

    // A random (version 4) GUID: the third group starts with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        info.UserId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << info.UserId;
    EXPECT_EQ(info.Name, "Player " + info.UserId.substr(0, 4));
    const std::string expected =
        R"({"UserId":")" + info.UserId + R"(","Name":")" + info.Name +
        R"(","RankId":1,"RankLevel":1,"RankUpgradeStar":0,"Ranking":0,"LastBeyond":0,)"
        R"("CoinCount":300,"DaimondCount":0,"CurUserSkinId":1,"GotSkins":[1],)"
        R"("curUseWeaponId":0,"GotWeapons":[0],"TotalKill":0,"isHadSetName":false})";
    // The stored text is compared whole, so adding, renaming or reordering a member of the record
    // shows up here.
    EXPECT_EQ(Zanth::Helper::DESEncoder::Decrypt(PlayerPrefs::GetString(kStorageKey)), expected);
    EXPECT_EQ(UserData::LastRank, 0);
    EXPECT_EQ(UserData::Lastlevel, 1);
}

TEST_F(UserDataTest, ProfileSurvivesARestartOfTheStore) {
    // The second argument asks for the event, and the third is passed on in it as the x2 flag.
    Data().AddCoins(1250, false, false);
    Data().AddDaimonds(7, false, false);
    ASSERT_TRUE(Data().BuySkinByCoin(3, 200, false));
    ASSERT_TRUE(Data().BuyWeaponByDiamond(2, 5, false));
    ASSERT_TRUE(Data().SetCurUseSkinId(3));
    Data().SetUserName("플레이어 ☃");
    // A copy, not a reference: Restart() resets the instance it came from.
    const UserInfo before = Data().SelfData();

    Restart();
    Data().Load();
    EXPECT_EQ(Data().SelfData(), before);
    // 300 + 1250 - 200 = 1350; the diamonds end at 7 - 5 = 2.
    EXPECT_EQ(Data().SelfData().CoinCount, 1350);
    EXPECT_EQ(Data().SelfData().GotSkins, (std::vector<int>{1, 3}));
    EXPECT_EQ(Data().SelfData().Name, "플레이어 ☃");
    EXPECT_TRUE(Data().SelfData().isHadSetName);
}

TEST_F(UserDataTest, SavingBeforeTheFirstReadKeepsTheStoredProfile) {
    Data().AddCoins(699, false, false);
    Restart();
    // The profile has not been read since the restart. Saving must not put default values in place
    // of the stored 300 + 699 = 999 coins.
    Data().SetUserData();
    Restart();
    EXPECT_EQ(Data().SelfData().CoinCount, 999);
}

TEST_F(UserDataTest, CorruptStoredProfileIsBackedUpAndReplacedByDefaults) {
    // Two ways to be unreadable: text that is not an encrypted record, and text that decrypts to
    // cut-off JSON.
    const std::string broken[] = {"not a profile", Zanth::Helper::DESEncoder::Encrypt("{\"CoinCount\":")};
    for (const std::string& stored : broken) {
        PlayerPrefs::DeleteAll();
        Restart();
        ASSERT_TRUE(PlayerPrefs::SetString(kStorageKey, stored));
        engine::LogCapture log;
        EXPECT_EQ(Data().SelfData().CoinCount, 300);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << stored;
        EXPECT_EQ(PlayerPrefs::GetString(std::string(kStorageKey) + "_unreadable"), stored);
        EXPECT_EQ(Stored(), Data().SelfData());  // the fresh profile is stored and readable
    }
}

// A stored record in JSON with one member replaced (or dropped, when `value` is empty).
std::string RecordWith(const std::string& member, const std::string& value) {
    // Sound values that differ from a new profile, such as 450 coins instead of 300, so a test can
    // tell a kept record from a replaced one.
    engine::Json j = engine::Json::parse(
        R"({"UserId":"4f1c2b9e-0000-4000-8000-000000000001","Name":"Ann","RankId":2,"RankLevel":2,)"
        R"("RankUpgradeStar":7,"Ranking":12,"LastBeyond":0,"CoinCount":450,"DaimondCount":3,)"
        R"("CurUserSkinId":3,"GotSkins":[1,3],"curUseWeaponId":2,"GotWeapons":[0,2],"TotalKill":40,)"
        R"("isHadSetName":true})");
    // The value is JSON text, so an empty string member is passed as "" with its quotes, while a
    // bare empty value drops the member. RecordWith("", "") also lands here: it erases a name that
    // does not exist and yields the sound record.
    if (value.empty()) {
        j.erase(member);
    } else if (!member.empty()) {
        j[member] = engine::Json::parse(value);
    }
    return j.dump();
}

// Answers with no ids at all, which the profile takes as "not known" and not as "nothing exists".
struct EmptyCatalog : Zanth::IItemCatalog {
    std::vector<int> SkinIds() override { return {}; }
    std::vector<int> WeaponIds() override { return {}; }
};

TEST_F(UserDataTest, StoredRecordsThatFailTheCheckAreBackedUpLikeUnreadableOnes) {
    struct Case {
        const char* what;
        std::string json;
    };
    // Unlike the values in the clamping test below, none of these is corrected: one bad member
    // makes the whole record give way to a new profile.
    const Case cases[] = {
        {"null", "null"},
        {"empty UserId", RecordWith("UserId", R"("")")},
        {"no UserId", RecordWith("UserId", "")},
        {"negative coins", RecordWith("CoinCount", "-5")},
        {"negative diamonds", RecordWith("DaimondCount", "-1")},
        {"negative kills", RecordWith("TotalKill", "-40")},
        {"negative stars", RecordWith("RankUpgradeStar", "-1")},
        {"unknown skin", RecordWith("GotSkins", "[1, 99]")},
        {"unknown weapon", RecordWith("GotWeapons", "[0, -3]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        Restart();
        // Encrypted properly, so that the contents are what gets the record rejected, not the
        // decryption.
        const std::string stored = Zanth::Helper::DESEncoder::Encrypt(c.json);
        ASSERT_TRUE(PlayerPrefs::SetString(kStorageKey, stored));
        engine::LogCapture log;
        const UserInfo& info = Data().SelfData();
        EXPECT_EQ(info.CoinCount, 300) << "a first-run profile replaces it";
        EXPECT_NE(info.UserId, "4f1c2b9e-0000-4000-8000-000000000001");
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(PlayerPrefs::GetString(std::string(kStorageKey) + "_unreadable"), stored);
        EXPECT_EQ(Stored(), Data().SelfData());
    }
}

TEST_F(UserDataTest, OwnedIdsAreNotCheckedWhileTheCatalogIsUnknown) {
    Zanth::IItemCatalog::Set(std::make_shared<EmptyCatalog>());
    ASSERT_TRUE(PlayerPrefs::SetString(
        kStorageKey, Zanth::Helper::DESEncoder::Encrypt(RecordWith("GotSkins", "[1, 99]"))));
    engine::LogCapture log;
    // Skin 99 stays, although the test above rejects this very record.
    EXPECT_EQ(Data().SelfData().GotSkins, (std::vector<int>{1, 99}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UserDataTest, StoredValuesOutsideTheirRangeAreClampedWithAWarning) {
    struct Case {
        const char* what;
        std::string json;
        std::function<void(UserInfo&)> expected;  // applied to the record as stored
    };
    // A level outside the table moves to its nearest end, 1 or 3 here, and a blank name is rebuilt
    // from the first four characters of the identity.
    const Case cases[] = {
        {"level below the table", RecordWith("RankLevel", "0"), [](UserInfo& u) { u.RankLevel = 1; }},
        {"level above the table", RecordWith("RankLevel", "50"), [](UserInfo& u) { u.RankLevel = 3; }},
        {"blank name", RecordWith("Name", R"("  ")"), [](UserInfo& u) { u.Name = "Player 4f1c"; }},
        {"blank name, identity not a GUID",
         [] {
             // Characters count, not bytes: the first four are 플레이어, which take 12 bytes in UTF-8.
             // Cutting after four bytes would split the second one.
             engine::Json j = engine::Json::parse(RecordWith("Name", R"("")"));
             j["UserId"] = "플레이어-7";
             return j.dump();
         }(),
         [](UserInfo& u) { u.Name = "Player 플레이어"; }},
        {"sound record", RecordWith("", ""), [](UserInfo&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        Restart();
        ASSERT_TRUE(PlayerPrefs::SetString(kStorageKey, Zanth::Helper::DESEncoder::Encrypt(c.json)));
        UserInfo expected = engine::JsonSerializer::FromJson<UserInfo>(c.json);
        c.expected(expected);
        // Worked out from the data: a case whose correction changes nothing, such as the sound
        // record, must not log a warning.
        const bool clamps = !(expected == engine::JsonSerializer::FromJson<UserInfo>(c.json));
        engine::LogCapture log;
        EXPECT_EQ(Data().SelfData(), expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), clamps ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(PlayerPrefs::HasKey(std::string(kStorageKey) + "_unreadable"));
    }
}

// One operation on a new profile; coins and diamonds are the balances afterwards. Grants return a
// fixed true from their lambda, so result tells something for payments only.
struct WalletCase {
    const char* what;
    std::function<bool(UserData&)> op;
    bool result;
    int coins;
    int diamonds;
    std::vector<std::string> events;
    std::vector<std::string> analytics;
};

TEST_F(UserDataTest, GrantsAndPayments) {
    // A payment equal to the balance is accepted and one more is refused. ReduiceCoins() refuses 0
    // too, whereas ReduiceDaimondGetTimeSkin() takes 0 and raises "diamond 0 0" without an
    // analytics call. Refused payments and grants of 0 or less leave no event and no analytics.
    const WalletCase cases[] = {
        {"grant 0",
         [](UserData& d) {
             d.AddCoins(0, true, false);
             return true;
         },
         true,
         300,
         0,
         {},
         {}},
        {"grant -5",
         [](UserData& d) {
             d.AddCoins(-5, true, false);
             return true;
         },
         true,
         300,
         0,
         {},
         {}},
        {"grant without event",
         [](UserData& d) {
             d.AddCoins(50, false, false);
             return true;
         },
         true,
         350,
         0,
         {},
         {"earn Coin 50"}},
        {"grant doubled",
         [](UserData& d) {
             // The x2 flag is passed on in the event but doubles nothing here: 300 + 50 = 350, and
             // analytics gets 50.
             d.AddCoins(50, true, true);
             return true;
         },
         true,
         350,
         0,
         {"coin 350 50 x2"},
         {"earn Coin 50"}},
        {"grant beyond the largest total",
         [](UserData& d) {
             // 300 + 2147483647 does not fit in an int, so the total stops at INT_MAX. Analytics
             // still gets the amount asked for, not the 2147483347 that was really added.
             d.AddCoins(INT_MAX, false, false);
             return true;
         },
         true,
         INT_MAX,
         0,
         {},
         {"earn Coin 2147483647"}},
        {"pay all",
         [](UserData& d) { return d.ReduiceCoins(300); },
         true,
         0,
         0,
         {"coin 0 -300"},
         {"spend Coin 300"}},
        {"pay over the balance", [](UserData& d) { return d.ReduiceCoins(301); }, false, 300, 0, {}, {}},
        {"pay 0", [](UserData& d) { return d.ReduiceCoins(0); }, false, 300, 0, {}, {}},
        {"pay negative", [](UserData& d) { return d.ReduiceCoins(-10); }, false, 300, 0, {}, {}},
        {"diamonds granted",
         [](UserData& d) {
             d.AddDaimonds(20, true, false);
             return true;
         },
         true,
         300,
         20,
         {"diamond 20 20"},
         {"earn Tick 20"}},
        {"diamonds paid over the balance",
         [](UserData& d) { return d.DaimondTicks(1); },
         false,
         300,
         0,
         {},
         {}},
        {"timed skin for nothing",
         [](UserData& d) { return d.ReduiceDaimondGetTimeSkin(3, 0); },
         true,
         300,
         0,
         {"diamond 0 0"},
         {}},
        {"timed skin over the balance",
         [](UserData& d) { return d.ReduiceDaimondGetTimeSkin(3, 1); },
         false,
         300,
         0,
         {},
         {}},
        {"timed skin at a negative price",
         [](UserData& d) { return d.ReduiceDaimondGetTimeSkin(3, -10); },
         false,
         300,
         0,
         {},
         {}},
    };
    // The order counts: Restart() drops the old instance and its handlers, DeleteAll() removes the
    // stored profile, and the lists are cleared before Load(), so an event or analytics call
    // raised by loading would fail the case.
    for (const WalletCase& c : cases) {
        Restart();
        PlayerPrefs::DeleteAll();
        ListenToEvents();
        events.clear();
        analytics->calls.clear();
        Data().Load();
        EXPECT_EQ(c.op(Data()), c.result) << c.what;
        EXPECT_EQ(Data().SelfData().CoinCount, c.coins) << c.what;
        EXPECT_EQ(Data().SelfData().DaimondCount, c.diamonds) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(analytics->calls, c.analytics) << c.what;
        EXPECT_EQ(Stored(), Data().SelfData()) << c.what;
    }
}

// Built like WalletCase; skins and weapons are the owned ids afterwards, in the order they were
// gained.
struct ShopCase {
    const char* what;
    std::function<bool(UserData&)> op;
    bool result;
    int coins;
    std::vector<int> skins;
    std::vector<int> weapons;
    std::vector<std::string> events;
    std::vector<std::string> tips;
};

TEST_F(UserDataTest, PurchasesAndGrantsOfItems) {
    // Payment comes first, then the item: "coin 200 -100" precedes "newSkin 2". A price of 0 is a
    // valid purchase and still raises a coin event, with a change of 0. The tip appears when money
    // is short and the third argument is true; a negative price is refused without one. An owned
    // skin is not charged, yet skinGot is raised with old; an owned weapon raises nothing.
    const ShopCase cases[] = {
        {"skin bought",
         [](UserData& d) { return d.BuySkinByCoin(2, 100, true); },
         true,
         200,
         {1, 2},
         {0},
         {"coin 200 -100", "newSkin 2", "skinGot 2 new bought"},
         {}},
        {"free skin",
         [](UserData& d) { return d.BuySkinByCoin(2, 0, true); },
         true,
         300,
         {1, 2},
         {0},
         {"coin 300 0", "newSkin 2", "skinGot 2 new bought"},
         {}},
        {"skin too dear, tip asked",
         [](UserData& d) { return d.BuySkinByCoin(2, 301, true); },
         false,
         300,
         {1},
         {0},
         {},
         {"Insufficient coins!"}},
        {"skin too dear, no tip",
         [](UserData& d) { return d.BuySkinByCoin(2, 301, false); },
         false,
         300,
         {1},
         {0},
         {},
         {}},
        {"skin for diamonds too dear",
         [](UserData& d) { return d.BuySkinByDiamond(2, 1, true); },
         false,
         300,
         {1},
         {0},
         {},
         {"Insufficient diamonds!"}},
        {"owned skin is not charged again",
         [](UserData& d) { return d.BuySkinByCoin(1, 100, true); },
         false,
         300,
         {1},
         {0},
         {"skinGot 1 old bought"},
         {}},
        {"negative price",
         [](UserData& d) { return d.BuySkinByCoin(2, -50, true); },
         false,
         300,
         {1},
         {0},
         {},
         {}},
        {"weapon bought",
         [](UserData& d) { return d.BuyWeaponByCoin(3, 100, true); },
         true,
         200,
         {1},
         {0, 3},
         {"coin 200 -100", "newWeapon 3"},
         {}},
        {"owned weapon",
         [](UserData& d) { return d.BuyWeaponByCoin(0, 10, true); },
         false,
         300,
         {1},
         {0},
         {},
         {}},
        {"weapon for diamonds too dear",
         [](UserData& d) { return d.BuyWeaponByDiamond(3, 1, true); },
         false,
         300,
         {1},
         {0},
         {},
         {"Insufficient diamonds!"}},
        {"skin granted",
         [](UserData& d) {
             d.AddSkin(4, false);
             return true;
         },
         true,
         300,
         {1, 4},
         {0},
         {"newSkin 4", "skinGot 4 new free"},
         {}},
        {"owned skin granted",
         [](UserData& d) {
             d.AddSkin(1, false);
             return true;
         },
         true,
         300,
         {1},
         {0},
         {"skinGot 1 old free"},
         {}},
        {"owned skin granted, only new ones shown",
         [](UserData& d) {
             // With true, a skin already owned passes in silence; with false, as above, skinGot is
             // raised.
             d.AddSkin(1, true);
             return true;
         },
         true,
         300,
         {1},
         {0},
         {},
         {}},
        {"weapon granted",
         [](UserData& d) {
             // Unlike a bought weapon, this grant raises no newWeapon event.
             d.AddKnife(2, false);
             return true;
         },
         true,
         300,
         {1},
         {0, 2},
         {},
         {}},
    };
    for (const ShopCase& c : cases) {
        Restart();
        PlayerPrefs::DeleteAll();
        ListenToEvents();
        events.clear();
        tips->shown.clear();
        Data().Load();
        EXPECT_EQ(c.op(Data()), c.result) << c.what;
        EXPECT_EQ(Data().SelfData().CoinCount, c.coins) << c.what;
        EXPECT_EQ(Data().SelfData().GotSkins, c.skins) << c.what;
        EXPECT_EQ(Data().SelfData().GotWeapons, c.weapons) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(tips->shown, c.tips) << c.what;
        EXPECT_EQ(Stored(), Data().SelfData()) << c.what;
        EXPECT_TRUE(achievements->unlocked.empty()) << c.what;
    }
}

TEST_F(UserDataTest, SixthSkinOrWeaponUnlocksTheCollector) {
    // A new profile owns skin 1, so ids 2 to 5 make five. The price of 0 keeps the wallet out of
    // it.
    for (int id = 2; id <= 5; ++id)
        ASSERT_TRUE(Data().BuySkinByCoin(id, 0, false));
    EXPECT_TRUE(achievements->unlocked.empty()) << "five skins owned";
    ASSERT_TRUE(Data().BuySkinByCoin(6, 0, false));
    EXPECT_EQ(achievements->unlocked, std::vector<ProfileAchievement>{ProfileAchievement::Collector});

    // The achievement is reported again for weapons although skins have already brought it, so the
    // list has to start empty.
    achievements->unlocked.clear();
    // Weapon 0 is owned from the start: ids 1 to 4 make five, id 5 the sixth.
    for (int id = 1; id <= 4; ++id)
        Data().AddKnife(id, false);
    EXPECT_TRUE(achievements->unlocked.empty()) << "five weapons owned";
    Data().AddKnife(5, false);
    EXPECT_EQ(achievements->unlocked, std::vector<ProfileAchievement>{ProfileAchievement::Collector});
}

// skin and weapon are the ids in use afterwards. newLook tells whether one achievement is
// reported; which one is not compared.
struct EquipCase {
    const char* what;
    std::function<bool(UserData&)> op;
    bool result;
    int skin;
    int weapon;
    std::vector<std::string> events;
    std::vector<std::string> analytics;
    bool newLook;
};

TEST_F(UserDataTest, PuttingItemsInUse) {
    // Choosing the skin already in use still counts: event, analytics and achievement all follow.
    // SetCurUseSkinIdNoCheckGot() skips the ownership check and makes no analytics call. Skin 0
    // and weapon 0 are put in use without an achievement, and a refused choice changes nothing.
    const EquipCase cases[] = {
        {"unowned skin", [](UserData& d) { return d.SetCurUseSkinId(2); }, false, 1, 0, {}, {}, false},
        {"owned skin",
         [](UserData& d) { return d.SetCurUseSkinId(1); },
         true,
         1,
         0,
         {"skinUse 1"},
         {"event skin_use skinId=1"},
         true},
        {"skin without ownership check",
         [](UserData& d) { return d.SetCurUseSkinIdNoCheckGot(5); },
         true,
         5,
         0,
         {"skinUse 5"},
         {},
         true},
        {"skin 0",
         [](UserData& d) { return d.SetCurUseSkinIdNoCheckGot(0); },
         true,
         0,
         0,
         {"skinUse 0"},
         {},
         false},
        {"owned weapon 0",
         [](UserData& d) { return d.SetCurUseWeaponId(0); },
         true,
         1,
         0,
         {"weaponUse 0"},
         {"event weapon weaponId=0"},
         false},
        {"unowned weapon", [](UserData& d) { return d.SetCurUseWeaponId(3); }, false, 1, 0, {}, {}, false},
    };
    for (const EquipCase& c : cases) {
        Restart();
        PlayerPrefs::DeleteAll();
        ListenToEvents();
        events.clear();
        analytics->calls.clear();
        achievements->unlocked.clear();
        Data().Load();
        EXPECT_EQ(c.op(Data()), c.result) << c.what;
        EXPECT_EQ(Data().SelfData().CurUserSkinId, c.skin) << c.what;
        EXPECT_EQ(Data().SelfData().curUseWeaponId, c.weapon) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(analytics->calls, c.analytics) << c.what;
        EXPECT_EQ(achievements->unlocked.size(), c.newLook ? 1u : 0u) << c.what;
        EXPECT_EQ(Stored(), Data().SelfData()) << c.what;
    }
}

TEST_F(UserDataTest, StarsMoveTheRankThroughTheTable) {
    ListenToEvents();
    // The steps build on one another, since the profile is not reset between them; stars is the
    // running total. The stars event carries the amount added and comes after the rank event. A
    // rank event and a level call appear when the row changes: 4 + 1 = 5 reaches the second row,
    // 14 stays in it, 15 reaches the third.
    const struct {
        int add;
        int stars;
        int rankId;
        int rankLevel;
        std::vector<std::string> events;
        std::vector<std::string> analytics;
    } steps[] = {
        {0, 0, 1, 1, {}, {}},
        {4, 4, 1, 1, {"stars 4"}, {}},  // the first row, which the profile already holds
        {1, 5, 2, 2, {"rank 2", "stars 1"}, {"level 2"}},
        {9, 14, 2, 2, {"stars 9"}, {}},
        {1, 15, 3, 3, {"rank 3", "stars 1"}, {"level 3"}},
        {100, 115, 3, 3, {"stars 100"}, {}},  // past the last row
    };
    for (const auto& s : steps) {
        events.clear();
        analytics->calls.clear();
        Data().AddRankUpgradeStar(s.add);
        EXPECT_EQ(Data().SelfData().RankUpgradeStar, s.stars);
        EXPECT_EQ(Data().SelfData().RankId, s.rankId) << "at " << s.stars;
        EXPECT_EQ(Data().SelfData().RankLevel, s.rankLevel) << "at " << s.stars;
        EXPECT_EQ(events, s.events) << "at " << s.stars;
        EXPECT_EQ(analytics->calls, s.analytics) << "at " << s.stars;
    }
    EXPECT_EQ(Stored().RankId, 3);
}

TEST_F(UserDataTest, StarsBelowTheFirstRowKeepTheRank) {
    // Replaces the rows from SetUp(): the table now starts at 3 stars, so 1 star matches no row,
    // while 1 + 2 = 3 reaches the first.
    ranks->rows = {{2, 2, 3}, {3, 3, 8}};
    engine::LogCapture log;
    Data().AddRankUpgradeStar(1);
    EXPECT_EQ(Data().SelfData().RankId, 1);
    EXPECT_EQ(Data().SelfData().RankUpgradeStar, 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "The rank table has no row for 1 stars; the rank stays as it is"));
    Data().AddRankUpgradeStar(2);
    EXPECT_EQ(Data().SelfData().RankId, 2);
}

TEST_F(UserDataTest, NameRankAndLastValues) {
    // SetUserRank() sets Ranking, not RankId, and SetUserLv() sets RankLevel.
    Data().SetUserRank(42);
    Data().SetUserLv(4);
    // The last values are a snapshot that moves when RefreshLastValue() is called, not with the
    // setters, so old and new can be compared.
    EXPECT_EQ(UserData::LastRank, 0);
    Data().RefreshLastValue();
    EXPECT_EQ(UserData::LastRank, 42);
    EXPECT_EQ(UserData::Lastlevel, 4);

    EXPECT_FALSE(Data().SelfData().isHadSetName);
    Data().SetUserName("Blade");
    Data().AddTotalKill(0);
    Data().AddTotalKill(3);
    const UserInfo stored = Stored();
    EXPECT_EQ(stored.Name, "Blade");
    EXPECT_TRUE(stored.isHadSetName);
    EXPECT_EQ(stored.Ranking, 42);
    // Level 4 is above the table's highest level of 3. Stored() does not go through the range
    // check that UserData makes on loading, so the value shows as it was saved.
    EXPECT_EQ(stored.RankLevel, 4);
    EXPECT_EQ(stored.TotalKill, 3);
}

}  // namespace
