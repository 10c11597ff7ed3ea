/*
 * Checks how LocalData keeps typed values in PlayerPrefs. A value becomes JSON text, is enciphered
 * by DESEncoder if the flag asks for it, and is stored under a key with the application's prefix;
 * GetData goes the same way back. The flag is not stored with the value, so reader and writer have
 * to pass the same one. An absent value gives the caller's default, and an unreadable one gives it
 * too, after the stored text has been copied to a backup key and one error logged.
 */
#include "ProfileFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/Const.h"
#include "profile/DESEncoder.h"
#include "profile/DesCbc.h"
#include "profile/LocalData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Zanth::Helper::DESEncoder;
using Zanth::Helper::LocalData;

// The gap before 3 matters: it shows that the enumerator's number is stored, not its position,
// which would be 1.
enum class AdNet { None = 0, Admob = 3 };

struct CalendarRecord {
    int totalDays = 0;
    std::vector<int> signedDays;
    std::string lastDate;
    RB_JSON_FIELDS(totalDays, signedDays, lastDate)
    bool operator==(const CalendarRecord&) const = default;
};

class LocalDataTest : public profiletest::ProfileFixture {};

TEST_F(LocalDataTest, ValuesAreJsonTextUnderTheApplicationPrefix) {
    EXPECT_EQ(LocalData::GetLocalDataKey(Const::PrefKeys::UserData), "Ringblade_User_Data_Location");

    ASSERT_TRUE(LocalData::SaveData("Code", std::string("123"), false));
    const std::string stored = PlayerPrefs::GetString("Ringblade_Code");
    // Even a plain string is stored as JSON, so the three characters gain two quotes and take
    // five.
    EXPECT_EQ(stored, "\"123\"");
    EXPECT_EQ(stored.size(), 5u);
    EXPECT_EQ(LocalData::GetData<std::string>("Code", false), "123");

    // The number texts are pinned below: a whole float keeps its decimal point, as "1.0", and 0.1f
    // is written as "0.1", not with the extra digits it shows when widened to double.
    LocalData::SaveData(Const::PrefKeys::GameSettingKeys::MusicVolume, 1.0f, false);
    LocalData::SaveData(Const::PrefKeys::GameSettingKeys::SoundVolume, 0.1f, false);
    LocalData::SaveData(Const::PrefKeys::FiveStarRate, true, false);
    LocalData::SaveData(Const::PrefKeys::HadStarRate, 4, false);
    LocalData::SaveData(Const::PrefKeys::AdPlatformDefultSet, AdNet::Admob, false);
    const struct {
        const char* storageKey;
        const char* text;
    } written[] = {
        {"Ringblade_musicVolume", "1.0"},       {"Ringblade_soundVolume", "0.1"},
        {"Ringblade_FiveStarRate", "true"},     {"Ringblade_HadStarRate", "4"},
        {"Ringblade_AdPlatformDefultSet", "3"},
    };
    for (const auto& w : written)
        EXPECT_EQ(PlayerPrefs::GetString(w.storageKey), w.text) << w.storageKey;
    EXPECT_EQ(LocalData::GetData<float>("musicVolume", false, 1.0f), 1.0f);
    // The default differs from the stored value, so this result can only come from storage. The
    // exact comparison holds because "0.1" parses back to the same float.
    EXPECT_EQ(LocalData::GetData<float>("soundVolume", false, 1.0f), 0.1f);
    EXPECT_TRUE(LocalData::GetData<bool>("FiveStarRate", false));
    EXPECT_EQ(LocalData::GetData<AdNet>("AdPlatformDefultSet", false), AdNet::Admob);
}

TEST_F(LocalDataTest, AbsentValuesGiveTheCallersDefault) {
    EXPECT_EQ(LocalData::GetData<int>(Const::PrefKeys::HadStarRate, false, 0), 0);
    EXPECT_EQ(LocalData::GetData<float>(Const::PrefKeys::GameSettingKeys::MusicVolume, false, 1.0f), 1.0f);
    // With no default passed, the type's own empty value comes back: false here, and an empty
    // optional in the next check.
    EXPECT_FALSE(LocalData::GetData<bool>(Const::PrefKeys::FiveStarRate, false));
    EXPECT_FALSE(LocalData::GetData<std::optional<CalendarRecord>>(Const::PrefKeys::CheckINData, true));
}

TEST_F(LocalDataTest, EncipheredRecordRoundTripsAndIsNotStoredInTheClear) {
    const CalendarRecord record{3, {1, 2, 5}, "2026-03-14"};
    ASSERT_TRUE(LocalData::SaveData(Const::PrefKeys::CheckINData, record, true));
    const std::string stored = PlayerPrefs::GetString("Ringblade_CHECK_IN_DATA");
    EXPECT_EQ(stored.find("signedDays"), std::string::npos);
    // Below the cipher lies the same JSON that an unenciphered save would store, with the keys in
    // the order of RB_JSON_FIELDS.
    EXPECT_EQ(DESEncoder::Decrypt(stored), R"({"totalDays":3,"signedDays":[1,2,5],"lastDate":"2026-03-14"})");
    EXPECT_EQ(LocalData::GetData<CalendarRecord>(Const::PrefKeys::CheckINData, true), record);
}

TEST_F(LocalDataTest, DevelopmentPrefixWhenNoApplicationIsNamed) {
    AppInfo unnamed;
    unnamed.APP_NAME.clear();
    // The prefix is taken from the instance set at the time of the call, so the unnamed one must
    // be in place before the key is asked for.
    AppInfo::SetInstance(unnamed);
    EXPECT_EQ(LocalData::GetLocalDataKey("TotalLoginDay"), "ZanthDev_TotalLoginDay");
}

TEST_F(LocalDataTest, UnreadableValueIsBackedUpAndReadsAsTheDefault) {
    // Both Base64 layers are right, so decoding succeeds and the failure comes only from
    // deciphering with a different key.
    const std::string otherKeyCipher = engine::Base64::Encode(engine::Base64::Encode(
        Zanth::Helper::DesCbc::Encrypt({1, 2, 3, 4, 5, 6, 7, 8}, {}, std::vector<std::uint8_t>(20, 'x'))));
    const struct {
        const char* what;
        std::string stored;
        bool enciphered;
    } cases[] = {
        {"not Base64", "{\"totalDays\":3}", true},
        {"enciphered under another key", otherKeyCipher, true},
        {"enciphered text that is not JSON", DESEncoder::Encrypt("totalDays=3"), true},
        {"plain text that is not JSON", "totalDays=3", false},
        {"JSON of another shape", "[1,2,3]", false},
    };
    for (const auto& c : cases) {
        // A backup left by the round before would already hold the first backup name, and this
        // round's text would go to a numbered one instead.
        PlayerPrefs::DeleteAll();
        // Written straight to PlayerPrefs, because SaveData would turn the text into valid JSON
        // first.
        ASSERT_TRUE(PlayerPrefs::SetString("Ringblade_CHECK_IN_DATA", c.stored));
        engine::LogCapture log;
        // The 7 and the text set this record apart from a default-built one, so the check proves
        // that the caller's own default is returned.
        const CalendarRecord fallback{7, {}, "fallback"};
        EXPECT_EQ(LocalData::GetData<CalendarRecord>(Const::PrefKeys::CheckINData, c.enciphered, fallback),
                  fallback)
            << c.what;
        // The backup is the stored text as it was, still enciphered where it was so, not a
        // deciphered form.
        EXPECT_EQ(PlayerPrefs::GetString("Ringblade_CHECK_IN_DATA_unreadable"), c.stored) << c.what;
        // This has to stop the test on failure, since the next check reads element 0 of the
        // messages.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_NE(log.Messages(LogLevel::Error)[0].find("kept it as Ringblade_CHECK_IN_DATA_unreadable"),
                  std::string::npos)
            << log.Messages(LogLevel::Error)[0];
    }
}

TEST_F(LocalDataTest, BackupsNeverReplaceEarlierOnes) {
    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::SetString("Ringblade_Task Data", "first broken"));
    // The broken value stays under its own key after the backup; otherwise the second read would
    // find nothing and log no error, and the total of 3 below would not be reached.
    EXPECT_EQ(LocalData::GetData<int>("Task Data", false, 9), 9);
    EXPECT_EQ(LocalData::GetData<int>("Task Data", false, 9), 9);  // read again: kept once, not twice
    ASSERT_TRUE(PlayerPrefs::SetString("Ringblade_Task Data", "second broken"));
    EXPECT_EQ(LocalData::GetData<int>("Task Data", false, 9), 9);

    EXPECT_EQ(PlayerPrefs::GetString("Ringblade_Task Data_unreadable"), "first broken");
    // Numbering starts at 2, as the first backup has no number. The third read found "first
    // broken" under the plain name, which differs from its own text, so it took the next free one.
    // Three reads thus leave two backups.
    EXPECT_EQ(PlayerPrefs::GetString("Ringblade_Task Data_unreadable_2"), "second broken");
    EXPECT_FALSE(PlayerPrefs::HasKey("Ringblade_Task Data_unreadable_3"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);  // one line per unreadable read
}

}  // namespace
