/*
 * Builds the surroundings that profile code reads from and reports to, and lets a test look at
 * both ends. SetUp() clears leftover state before it opens the settings file, and TearDown()
 * closes that file before it clears state again. Calls made by the code under test land in the
 * recorders, whose lists a test compares in order. Restart() drops what is in memory but leaves
 * the file's contents, the pinned clock and the installed sinks as they are.
 */
#pragma once
// A fresh real store for profile tests: a settings file in a temp folder that is also the data folder,
// the packaged assets, a pinned clock, and recorders in place of the analytics, games-services and
// dialog sinks. Singletons and class-level state are reset around every test.

#include "engine/core/Clock.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/IItemCatalog.h"
#include "profile/IProfileAchievements.h"
#include "profile/IProfileAnalytics.h"
#include "profile/IProfileTips.h"
#include "profile/IRankTable.h"
#include "profile/TimeSpanManager.h"
#include "profile/UserData.h"
#include "shell/AppInfo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace profiletest {

struct AnalyticsRecorder : Zanth::IProfileAnalytics {
    // Calls of different kinds share one list, so a test can check their order as well; 50 coins
    // granted appear as "earn Coin 50".
    std::vector<std::string> calls;
    void EarnVirtualCurrency(std::string_view currencyName, int amount) override {
        calls.push_back("earn " + std::string(currencyName) + " " + std::to_string(amount));
    }
    void SpendVirtualCurrency(std::string_view currencyName, int amount) override {
        calls.push_back("spend " + std::string(currencyName) + " " + std::to_string(amount));
    }
    void CustomSetEvent(std::string_view eventId, std::string_view key, std::string_view value) override {
        calls.push_back("event " + std::string(eventId) + " " + std::string(key) + "=" + std::string(value));
    }
    void SetUserLevel(int level) override { calls.push_back("level " + std::to_string(level)); }
};

struct AchievementRecorder : Zanth::IProfileAchievements {
    std::vector<Zanth::ProfileAchievement> unlocked;
    void Unlock(Zanth::ProfileAchievement achievement) override { unlocked.push_back(achievement); }
};

struct TipRecorder : Zanth::IProfileTips {
    std::vector<std::string> shown;
    void ShowTips(std::string_view text) override { shown.emplace_back(text); }
};

struct FixedRankTable : Zanth::IRankTable {
    // Starts without rows. SetUp() hands over this same object, so rows filled in afterwards still
    // count.
    std::vector<Zanth::RankStep> rows;
    std::vector<Zanth::RankStep> Ranks() override { return rows; }
};

class ProfileFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetState();
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::DataFolder::Set(folder.Path());
        // Nine hours ahead of UTC: the noon set below reads as 21:00 local time, which tests on
        // stored dates rely on.
        engine::Clock::SetUtcOffset(9 * 3600);
        engine::Clock::SetUtc(engine::DateTime(2026, 3, 14, 12, 0, 0, engine::DateTimeKind::Utc));
        // A failure here ends SetUp() at this line; GoogleTest then skips the test body but still
        // runs TearDown().
        ASSERT_TRUE(engine::PlayerPrefs::Open(settingsFile));
        Zanth::IProfileAnalytics::Set(analytics);
        Zanth::IProfileAchievements::Set(achievements);
        Zanth::IProfileTips::Set(tips);
        Zanth::IRankTable::Set(ranks);
    }

    void TearDown() override {
        engine::PlayerPrefs::Close();
        ResetState();
        Zanth::IProfileAnalytics::Set(nullptr);
        Zanth::IProfileAchievements::Set(nullptr);
        Zanth::IProfileTips::Set(nullptr);
        Zanth::IRankTable::Set(nullptr);
        // SetUp() installs no catalog, yet a test may, so it has to be taken out here.
        Zanth::IItemCatalog::Set(nullptr);
        engine::Clock::Reset();
        engine::DataFolder::Reset();
        engine::Resources::SetRoot("assets");
    }

    /// Closes and reopens the settings file and forgets everything held in memory, as a new run would.
    void Restart() {
        engine::PlayerPrefs::Close();
        ResetState();
        ASSERT_TRUE(engine::PlayerPrefs::Open(settingsFile));
    }

    static void ResetState() {
        Zanth::UserData::ResetForTests();
        Zanth::UserData::ResetClassStateForTests();
        Zanth::TimeSpanManager::ResetForTests();
        AppInfo::ResetForTests();
    }

    testsupport::TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path settingsFile = folder / "settings.db";
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    std::shared_ptr<AchievementRecorder> achievements = std::make_shared<AchievementRecorder>();
    std::shared_ptr<TipRecorder> tips = std::make_shared<TipRecorder>();
    std::shared_ptr<FixedRankTable> ranks = std::make_shared<FixedRankTable>();
};

}  // namespace profiletest
