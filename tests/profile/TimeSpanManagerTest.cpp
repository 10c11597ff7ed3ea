/*
 * Exercises the list of named deadlines that TimeSpanManager keeps in memory and in player prefs.
 * A test adds a record, moves the pinned clock and asks whether the time is over; StoredList()
 * shows the saved side. Restart() makes the manager read its list again. Text planted in the prefs
 * must therefore be there before the manager is first used, or be followed by Restart().
 */
#include "ProfileFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParser.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/BinaryDateStamp.h"
#include "profile/Const.h"
#include "profile/TimeSpanManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::Clock;
using engine::TimeSpan;
using Zanth::RecordTimeSpan;
using Zanth::TimeSpanManager;

constexpr const char* kRankList = Const::PrefKeys::TimeSpanRecordKeys::RankListFrequencyTime;
constexpr const char* kAdPoly = Const::PrefKeys::TimeSpanRecordKeys::OwnAdPolyCfgFrequencyTime;

class TimeSpanManagerTest : public profiletest::ProfileFixture {
  protected:
    TimeSpanManager& Manager() { return TimeSpanManager::Instance(); }
    engine::Json StoredList() {
        return engine::JsonParser::Parse(engine::PlayerPrefs::GetString("Ringblade_TIME_SPAN_LOC_DATA"));
    }
};

TEST_F(TimeSpanManagerTest, DeadlineHoldsUntilItsTime) {
    EXPECT_TRUE(Manager().CheckTimeOverOrNull("unknown"));
    // A key without a record counts as over, but asking about it must not write an empty list.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Ringblade_TIME_SPAN_LOC_DATA"));

    Manager().AddRecordTime(kRankList, 0, 0, 10);
    Clock::Advance(TimeSpan::FromSeconds(5));
    std::optional<RecordTimeSpan> record;
    EXPECT_FALSE(Manager().CheckTimeOverOrNull(kRankList, record));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->TimeUntilOver(), TimeSpan::FromSeconds(5));

    // 10 seconds have now passed: the deadline itself already counts as over.
    Clock::Advance(TimeSpan::FromSeconds(5));
    EXPECT_TRUE(Manager().CheckTimeOverOrNull(kRankList, record));
    ASSERT_TRUE(record.has_value());
    // The check that finds a record over hands it out and also removes it, in memory and in
    // storage, so the next check answers true with no record.
    EXPECT_TRUE(Manager().LocData().empty());
    EXPECT_TRUE(StoredList().empty());
    EXPECT_TRUE(Manager().CheckTimeOverOrNull(kRankList, record));
    EXPECT_FALSE(record.has_value());
}

TEST_F(TimeSpanManagerTest, AddingAKeyAgainKeepsOneRecordWithTheLaterDeadline) {
    Manager().AddRecordTime(kAdPoly, 0, 0, 30);
    Manager().AddRecordTime(kAdPoly, 1, 2, 3);
    ASSERT_EQ(Manager().LocData().size(), 1u);
    // The arguments are hours, minutes and seconds: 1, 2, 3 makes 3723 seconds, counted from now
    // and not added to the earlier 30.
    EXPECT_EQ(Manager().LocData()[0].NextDateTime(), Clock::Now().AddSeconds(3600 + 120 + 3));
}

TEST_F(TimeSpanManagerTest, AbsurdPeriodGivesAFarDeadline) {
    // INT_MAX hours is roughly 245,000 years, so the sum must be limited and not wrap round into
    // the past.
    Manager().AddRecordTime(kAdPoly, INT_MAX, INT_MAX, INT_MAX);
    ASSERT_EQ(Manager().LocData().size(), 1u);
    EXPECT_GT(Manager().LocData()[0].NextDateTime().Year(), 9000);
    EXPECT_FALSE(Manager().CheckTimeOverOrNull(kAdPoly));
    // The last call wins even when it moves the deadline back.
    Manager().AddRecordTime(kAdPoly, INT_MIN, 0, 0);
    EXPECT_TRUE(Manager().CheckTimeOverOrNull(kAdPoly));
}

TEST_F(TimeSpanManagerTest, StoredFormListsDerivedMembersThatAreIgnoredOnReading) {
    Manager().AddRecordTime(kRankList, 0, 0, 10);
    const engine::Json stored = StoredList();
    ASSERT_EQ(stored.size(), 1u);
    const std::string expectedStamp = Zanth::Helper::BinaryDateStamp::ToText(Clock::Now().AddSeconds(10));
    // Compared as exact text, so member order counts. 12:00 UTC is 21:00 at +09:00, plus 10
    // seconds.
    EXPECT_EQ(stored[0].dump(),
              R"({"key":"RankList_Frequency","NextDateTimeStr":")" + expectedStamp +
                  R"(","NextDateTime":"2026-03-14T21:00:10+09:00","TimeUntilOver":"00:00:10",)"
                  R"("isCanOver":false})");

    // A stored list whose derived members disagree with the stamp: the stamp wins.
    engine::PlayerPrefs::SetString(
        "Ringblade_TIME_SPAN_LOC_DATA",
        R"([{"key":"RankList_Frequency","NextDateTimeStr":")" + expectedStamp +
            R"(","NextDateTime":"2000-01-01T00:00:00+09:00","TimeUntilOver":"-1.00:00:00","isCanOver":true}])");
    // Drops the list held in memory, so that the planted text is what gets checked.
    Restart();
    EXPECT_FALSE(Manager().CheckTimeOverOrNull(kRankList));
}

TEST_F(TimeSpanManagerTest, DeadlineSurvivesARestart) {
    Manager().AddRecordTime(kRankList, 0, 0, 10);
    Restart();
    Clock::Advance(TimeSpan::FromSeconds(9));
    EXPECT_FALSE(Manager().CheckTimeOverOrNull(kRankList));
    Clock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(Manager().CheckTimeOverOrNull(kRankList));
}

TEST_F(TimeSpanManagerTest, EarliestDeadlineComesFirst) {
    // Local stamps are negative numbers: ordered as text, the later deadline would come first.
    Manager().AddRecordTime("late", 0, 0, 100);
    Manager().AddRecordTime("soon", 0, 0, 5);
    Restart();
    ASSERT_EQ(Manager().LocData().size(), 2u);
    EXPECT_EQ(Manager().LocData()[0].key, "soon");
    EXPECT_FALSE(Manager().IsHadOverRecord());
    Clock::Advance(TimeSpan::FromSeconds(5));
    EXPECT_TRUE(Manager().IsHadOverRecord());

    // Just the records already due go: late still has 95 seconds left.
    Manager().RemoveAllOverTime();
    ASSERT_EQ(Manager().LocData().size(), 1u);
    EXPECT_EQ(Manager().LocData()[0].key, "late");
    Manager().RemoveKey("late");
    EXPECT_TRUE(Manager().LocData().empty());
    EXPECT_FALSE(Manager().IsHadOverRecord());
}

TEST_F(TimeSpanManagerTest, EmptyOrUnreadableStampIsDueNow) {
    engine::PlayerPrefs::SetString(
        "Ringblade_TIME_SPAN_LOC_DATA",
        R"([{"key":"a","NextDateTimeStr":""},{"key":"b","NextDateTimeStr":"soon"}])");
    engine::LogCapture log;
    // Reading the list takes in both records, so the warning about b is there after asking for a
    // alone.
    EXPECT_TRUE(Manager().CheckTimeOverOrNull("a"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Time-span record b has an unreadable deadline; it counts as due"));
    EXPECT_TRUE(Manager().CheckTimeOverOrNull("b"));
    EXPECT_TRUE(Manager().LocData().empty());
}

TEST_F(TimeSpanManagerTest, BrokenStoredListStartsEmptyAndIsKept) {
    engine::PlayerPrefs::SetString("Ringblade_TIME_SPAN_LOC_DATA", "[{\"key\":");
    engine::LogCapture log;
    EXPECT_TRUE(Manager().LocData().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The unreadable text is copied to a second key, where a later save of the list leaves it
    // alone.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Ringblade_TIME_SPAN_LOC_DATA_unreadable"), "[{\"key\":");
}

}  // namespace
