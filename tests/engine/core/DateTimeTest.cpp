/*
 * Checks calendar fields, the binary stamp, ISO 8601 text and the adjustable clock. The UTC offset
 * is state shared through Clock, so the fixture sets it to nine hours before each test and resets
 * it afterwards; local results then don't depend on the machine's time zone.
 */
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class DateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Clock::SetUtcOffset(9 * 3600); }
    void TearDown() override { Clock::Reset(); }
};

TEST_F(DateTimeTest, CivilFieldsRoundTrip) {
    // Weekdays count from Sunday as 0, so Thursday 1 January 1970 is 4. Days of the year count
    // from 1: 29 February 2000 is 31 + 29 = 60, and a leap year ends on 366. The first and last
    // rows are the ends of the range tried, years 1 and 9999.
    struct Case {
        int y, mo, d, h, mi, s, dow, doy;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 1, 1},           {1970, 1, 1, 0, 0, 0, 4, 1},
        {2000, 2, 29, 12, 30, 15, 2, 60},   {2026, 12, 22, 21, 0, 0, 2, 356},
        {2024, 12, 31, 23, 59, 59, 2, 366}, {9999, 12, 31, 23, 59, 59, 5, 365},
    };
    for (const auto& c : cases) {
        DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Utc);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(t.DayOfYear(), c.doy) << c.y << "-" << c.mo << "-" << c.d;
    }
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0).Ticks(), DateTime::kUnixEpochTicks);
}

TEST_F(DateTimeTest, BinaryStampKeepsKindAndLocalInstant) {
    const DateTime utc(2026, 12, 22, 12, 0, 0, DateTimeKind::Utc);
    // Bit 62 marks UTC and the ticks sit unchanged below it.
    EXPECT_EQ(utc.ToBinary(),
              static_cast<std::int64_t>(0x4000000000000000ull | static_cast<std::uint64_t>(utc.Ticks())));
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Kind(), DateTimeKind::Utc);

    // 21:00 at nine hours ahead is the same instant as 12:00 UTC above. The stamp therefore
    // carries the UTC ticks once the two kind bits are masked off, and reading it back has to add
    // the offset again.
    const DateTime local(2026, 12, 22, 21, 0, 0, DateTimeKind::Local);
    const std::int64_t stamp = local.ToBinary();
    EXPECT_LT(stamp, 0);  // the local kind bit is the sign bit
    EXPECT_EQ(static_cast<std::uint64_t>(stamp) & 0x3FFFFFFFFFFFFFFFull,
              static_cast<std::uint64_t>(utc.Ticks()));
    const DateTime back = DateTime::FromBinary(stamp);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.Ticks(), local.Ticks());
}

TEST_F(DateTimeTest, Iso8601Forms) {
    DateTime local(2026, 12, 22, 21, 0, 5, DateTimeKind::Local);
    EXPECT_EQ(local.ToIso8601(), "2026-12-22T21:00:05+09:00");
    // The fraction appears only when it isn't zero, and without trailing zeros.
    EXPECT_EQ(local.AddSeconds(0.5).ToIso8601(), "2026-12-22T21:00:05.5+09:00");
    EXPECT_EQ(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc).ToIso8601(), "2026-01-02T03:04:05Z");

    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParseIso8601("2026-12-22T12:00:05.5+00:00", parsed));
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    // An explicit offset is converted to local time: 12:00 at +00:00 becomes 21:00.
    EXPECT_EQ(parsed.Hour(), 21);
    EXPECT_EQ(parsed.Millisecond(), 500);
    // Covers empty text, month 13, a day February lacks, a space in place of the T, and plain
    // junk.
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01 00:00:00", "x"}) {
        EXPECT_FALSE(DateTime::TryParseIso8601(bad, parsed)) << bad;
    }
}

TEST_F(DateTimeTest, PinnedClockAdvancesOnlyWhenTold) {
    Clock::SetUtc(DateTime(2026, 12, 22, 15, 0, 0, DateTimeKind::Utc));
    // 15:00 UTC plus nine hours is midnight, so the local date has already moved on to the 23rd.
    EXPECT_EQ(Clock::Now().Hour(), 0);
    EXPECT_EQ(Clock::Now().Day(), 23);
    Clock::Advance(TimeSpan::FromSeconds(90));
    EXPECT_EQ(Clock::UtcNow().Minute(), 1);
    EXPECT_EQ(Clock::UtcNow().Second(), 30);
}

}  // namespace
}  // namespace engine
