#include "engine/core/Clock.h"
#include "profile/BinaryDateStamp.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Zanth::Helper::BinaryDateStamp;

class BinaryDateStampTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Clock::SetUtcOffset(9 * 3600); }
    void TearDown() override { engine::Clock::Reset(); }
};

TEST_F(BinaryDateStampTest, KnownStampValues) {
    // 2024-01-01 00:00 UTC is 638396640000000000 ticks; the kind sits in the top two bits.
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(BinaryDateStamp::ToText(utc), "5250082658427387904");
    // The same instant as a local time (09:00 at +09:00): kind 10, so the number is negative.
    const DateTime local(2024, 1, 1, 9, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(BinaryDateStamp::ToText(local), "-8584975396854775808");

    const auto utcBack = BinaryDateStamp::FromText("5250082658427387904");
    ASSERT_TRUE(utcBack.has_value());
    EXPECT_EQ(utcBack->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(*utcBack, utc);
}

TEST_F(BinaryDateStampTest, LocalStampReadsBackAsTheSameLocalTime) {
    const DateTime local(2026, 3, 14, 21, 30, 15, DateTimeKind::Local);
    const auto back = BinaryDateStamp::FromText(BinaryDateStamp::ToText(local.AddSeconds(0.25)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->Ticks(), local.Ticks() + DateTime::kTicksPerSecond / 4);

    // The stamp holds the instant: read under another offset it shows that zone's wall clock.
    const std::string text = BinaryDateStamp::ToText(local);
    engine::Clock::SetUtcOffset(1 * 3600);
    const auto elsewhere = BinaryDateStamp::FromText(text);
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_EQ(elsewhere->Hour(), 13);
    EXPECT_EQ(elsewhere->ToUniversalTime(), DateTime(2026, 3, 14, 12, 30, 15, DateTimeKind::Utc));
}

TEST_F(BinaryDateStampTest, TextThatIsNoStamp) {
    for (const char* text : {"", "abc", "12 ", " 12", "1.5", "99999999999999999999", "4611686018427387903"})
        EXPECT_FALSE(BinaryDateStamp::FromText(text).has_value()) << text;
}

}  // namespace
