/*
 * Checks how JsonSerializer turns C++ values into JSON text and back. A record lists its members
 * once, through RB_JSON_FIELDS or a hand-written VisitFields, and that one list drives both
 * directions. The tests go from single numbers, strings, dates and time spans to nested records,
 * and then to missing, unknown, null and misfitting input. The fixture fixes the UTC offset,
 * because local dates are written with it, and TearDown resets the clock so that later tests are
 * not affected.
 */
#include "engine/core/Clock.h"
#include "engine/json/JsonSerializer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Enums are stored as their number, so the gap matters: Other is written as 100, not as its name
// or its position.
enum class Weapon { Shit = 0, Circle = 1, Other = 100 };

// The defaulted equality lets the round-trip tests compare whole vectors and optionals of points.
struct Point {
    float x = 0;
    float y = 0;
    RB_JSON_FIELDS(x, y)
    bool operator==(const Point&) const = default;
};

// Shaped like the stored profile: member names and order are part of the stored format.
struct Profile {
    std::string UserId;
    std::string Name;
    // A default other than zero lets a test tell a member that kept its default from one that was
    // cleared.
    int CoinCount = 300;
    // Not empty by default, so reading a list shows whether the old entries are replaced or added
    // to.
    std::vector<int> GotSkins{1};
    bool isHadSetName = false;
    Weapon weapon = Weapon::Other;
    double ratio = 0;
    std::int64_t big = 0;
    std::vector<Point> path;
    // An empty optional and an empty pointer are both written as null.
    std::optional<Point> home;
    // Makes Profile move-only, so FromJson has to return it without a copy.
    std::unique_ptr<Point> spare;
    DateTime since;
    std::map<std::string, int> counts;

    // Derived from CoinCount, so it is written but not read back: the default of 300 gives 600.
    int Total() const { return CoinCount * 2; }

    template <class V>
    void VisitFields(V& v) {
        // The order of these calls is the order of the stored text, and the strings are its keys.
        // If one were renamed, text stored under the old name would be passed over as unknown and
        // the member would keep its default.
        v("UserId", UserId);
        v("Name", Name);
        v("CoinCount", CoinCount);
        v("GotSkins", GotSkins);
        v("isHadSetName", isHadSetName);
        v("weapon", weapon);
        v("ratio", ratio);
        v("big", big);
        v("path", path);
        v("home", home);
        v("spare", spare);
        v("since", since);
        v("counts", counts);
        // Passes a computed value and not a member, so reading has nowhere to store it and skips
        // any Total in the text.
        v.ReadOnly("Total", Total());
    }
};

// Declared out of alphabetical order, so that sorted output would be noticed.
struct Ordered {
    int z = 1;
    int a = 2;
    int m = 3;
    RB_JSON_FIELDS(z, a, m)
};

class JsonSerializerTest : public ::testing::Test {
  protected:
    // 9 * 3600 is 32400 seconds, which appears as +09:00 in the text of local dates.
    void SetUp() override { Clock::SetUtcOffset(9 * 3600); }
    void TearDown() override { Clock::Reset(); }
};

TEST_F(JsonSerializerTest, FloatsUseTheFloatsOwnShortestForm) {
    // Each text has the fewest digits that still read back as the same float. Widened to double,
    // 0.1f would print as 0.10000000149011612. The float nearest to 123456789 is 123456792, and
    // 123456790 is a shorter text that still leads to it. Whole values keep a ".0".
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {-2.5f, "-2.5"},
        {16.6667f, "16.6667"},
        {0.3f, "0.3"},
        {100.0f, "100.0"},
        {3.4028235e38f, "3.4028235e+38"},
        {123456789.0f, "123456790.0"},
        {1e-45f, "1e-45"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonSerializer::ToJson(c.value), c.text) << c.text;
        // -0.0 and 0.0 compare equal, so the sign of zero is checked only by the text above.
        EXPECT_EQ(JsonSerializer::FromJson<float>(c.text), c.value) << c.text;
    }
}

TEST_F(JsonSerializerTest, EveryFloatRoundTripsThroughItsShortestDigits) {
    // A sweep over the whole bit range, including subnormals and the largest finite values.
    for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 40009) {
        float value = 0;
        // 0x7F800000 is the bit pattern of positive infinity, so the sweep stays below it and
        // visits only finite values that are not negative. The odd step of 40009 varies the low
        // bits as well and gives about 53,000 samples.
        const auto raw = static_cast<std::uint32_t>(bits);
        // Copying the bytes is the defined way to view bits as a float; a pointer cast would break
        // the aliasing rules.
        std::memcpy(&value, &raw, sizeof value);
        const std::string text = JsonSerializer::ToJson(value);
        std::string expected = fmt::format("{}", value);
        // fmt prints the shortest form too, but writes 1 for 1.0, so ".0" is added when there is
        // neither a point nor an exponent.
        if (expected.find_first_of(".e") == std::string::npos)
            expected += ".0";
        // An assertion that stops at the first mismatch, rather than reporting thousands of them.
        ASSERT_EQ(text, expected) << bits;
        ASSERT_EQ(JsonSerializer::FromJson<float>(text), value) << text;
    }
}

TEST_F(JsonSerializerTest, DoublesAndNonFiniteNumbers) {
    // 0.1 + 0.2 is not the double nearest to 0.3, so it needs all 17 digits to read back exactly.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},         {1.0, "1.0"},       {1e21, "1e+21"}, {0.1 + 0.2, "0.30000000000000004"},
        {-1234.5, "-1234.5"}, {1e-300, "1e-300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonSerializer::ToJson(c.value), c.text);
        EXPECT_EQ(JsonSerializer::FromJson<double>(c.text), c.value);
    }
    // JSON has no NaN or infinity: they are written as null, which reads back as the default.
    EXPECT_EQ(JsonSerializer::ToJson(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonSerializer::ToJson(-std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(JsonSerializer::FromJson<float>("null"), 0.0f);
}

TEST_F(JsonSerializerTest, TopLevelScalarsKeepTheirJsonForm) {
    const std::string digits = JsonSerializer::ToJson(std::string("123"));
    // The quotes belong to the text: three digits and two quotes make 5 characters. Without them
    // it would be the number 123.
    EXPECT_EQ(digits, "\"123\"");
    EXPECT_EQ(digits.size(), 5u);
    EXPECT_EQ(JsonSerializer::FromJson<std::string>(digits), "123");
    EXPECT_EQ(JsonSerializer::ToJson("say \"hi\"\n"), R"("say \"hi\"\n")");
    EXPECT_EQ(JsonSerializer::ToJson(42), "42");
    EXPECT_EQ(JsonSerializer::FromJson<int>("42"), 42);
    EXPECT_EQ(JsonSerializer::ToJson(true), "true");
    EXPECT_EQ(JsonSerializer::ToJson(Weapon::Other), "100");
    EXPECT_EQ(JsonSerializer::FromJson<Weapon>("1"), Weapon::Circle);
    EXPECT_EQ(JsonSerializer::ToJson(std::vector<std::string>{"KR", "US"}), R"(["KR","US"])");
    // The cast gives the null pointer the type of a C string, which is written as null instead of
    // being followed.
    EXPECT_EQ(JsonSerializer::ToJson(static_cast<const char*>(nullptr)), "null");
    // std::vector<bool> packs its elements and hands out proxy objects, so code that binds a bool&
    // to each element does not work for it.
    EXPECT_EQ(JsonSerializer::FromJson<std::vector<bool>>("[true,false]"), (std::vector<bool>{true, false}));
    EXPECT_EQ(JsonSerializer::ToJson(std::vector<bool>{false, true}), "[false,true]");
}

TEST_F(JsonSerializerTest, InvalidUtf8IsReplacedRatherThanFailingTheWrite) {
    // The byte 0xFF cannot occur in UTF-8. It becomes U+FFFD, whose bytes are EF BF BD, and the
    // text around it is kept.
    EXPECT_EQ(JsonSerializer::ToJson(std::string("a\xff")), "\"a\xEF\xBF\xBD\"");
}

TEST_F(JsonSerializerTest, RecordIsWrittenInDeclaredOrderWithReadOnlyMembersLast) {
    EXPECT_EQ(JsonSerializer::ToJson(Ordered{}), R"({"z":1,"a":2,"m":3})");

    Profile p;
    p.UserId = "abc";
    p.Name = "Player abc";
    p.since = DateTime(2026, 12, 22, 21, 0, 5, DateTimeKind::Local);
    // The text is compared as a whole, so names, order and the form of empty members are all
    // fixed: [] for a list, {} for a map.
    EXPECT_EQ(JsonSerializer::ToJson(p),
              R"({"UserId":"abc","Name":"Player abc","CoinCount":300,"GotSkins":[1],"isHadSetName":false,)"
              R"("weapon":100,"ratio":0.0,"big":0,"path":[],"home":null,"spare":null,)"
              R"("since":"2026-12-22T21:00:05+09:00","counts":{},"Total":600})");
}

TEST_F(JsonSerializerTest, DatesUseIso8601WithTheirOffsetAndReadBack) {
    // The kind decides the ending: the offset for Local, Z for Utc, and nothing when no kind is
    // given. Trailing zeros of the fraction are dropped, so half a second is ".5".
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime(2026, 12, 22, 21, 0, 5, DateTimeKind::Local).AddSeconds(0.5),
         "\"2026-12-22T21:00:05.5+09:00\""},
        {DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc), "\"2026-01-02T03:04:05Z\""},
        {DateTime(2026, 1, 2, 3, 4, 5), "\"2026-01-02T03:04:05\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonSerializer::ToJson(c.value), c.text);
        const DateTime back = JsonSerializer::FromJson<DateTime>(c.text);
        EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
        // Equal ticks would not reveal a lost kind, because the same clock reading can be local,
        // UTC or neither.
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
    }
}

TEST_F(JsonSerializerTest, TimeSpansUseDaysHoursMinutesSeconds) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and 5,000,000 ticks are half a second. The
    // fraction is written with seven digits, unlike that of a date. Days come first with a dot,
    // and one minus sign covers the whole span.
    const struct {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {0, "\"00:00:00\""},
        {TimeSpan::kTicksPerSecond * 3725 + 5'000'000, "\"01:02:05.5000000\""},
        {-(TimeSpan::kTicksPerDay * 2 + TimeSpan::kTicksPerSecond * 59), "\"-2.00:00:59\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonSerializer::ToJson(TimeSpan{c.ticks}), c.text);
        EXPECT_EQ(JsonSerializer::FromJson<TimeSpan>(c.text).ticks, c.ticks) << c.text;
    }
    // Hours end at 23; a longer span needs a day part, as in "1.01:00:00".
    EXPECT_THROW(JsonSerializer::FromJson<TimeSpan>("\"25:00:00\""), JsonError);
}

TEST_F(JsonSerializerTest, NestedRecordRoundTrips) {
    Profile p;
    p.UserId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Covers text outside ASCII along with the characters that JSON must escape: quotes, a
    // backslash and a tab.
    p.Name = "김 \"Q\" \\ \t";
    p.CoinCount = -7;
    p.GotSkins = {1, 3, 5};
    p.isHadSetName = true;
    p.weapon = Weapon::Circle;
    // One third uses the full precision of a double, so rounding in the text would fail the exact
    // comparison below.
    p.ratio = 1.0 / 3.0;
    // The lowest value has no positive counterpart in the same type, so reading the digits first
    // and negating them afterwards would overflow.
    p.big = std::numeric_limits<std::int64_t>::min();
    p.path = {{0.1f, -2.5f}, {1e-7f, 3e38f}};
    p.home = Point{4, 5};
    p.spare = std::make_unique<Point>(Point{6, 7});
    p.since = DateTime(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    p.counts = {{"kills", 3}, {"deaths", 0}};

    const std::string text = JsonSerializer::ToJson(p);
    const Profile back = JsonSerializer::FromJson<Profile>(text);
    EXPECT_EQ(back.UserId, p.UserId);
    EXPECT_EQ(back.Name, p.Name);
    EXPECT_EQ(back.CoinCount, p.CoinCount);
    EXPECT_EQ(back.GotSkins, p.GotSkins);
    EXPECT_TRUE(back.isHadSetName);
    EXPECT_EQ(back.weapon, Weapon::Circle);
    EXPECT_EQ(back.ratio, p.ratio);
    EXPECT_EQ(back.big, p.big);
    EXPECT_EQ(back.path, p.path);
    EXPECT_EQ(back.home, p.home);
    // Guards the dereference on the next line.
    ASSERT_NE(back.spare, nullptr);
    EXPECT_EQ(*back.spare, *p.spare);
    EXPECT_EQ(back.since.Ticks(), p.since.Ticks());
    EXPECT_EQ(back.counts, p.counts);
    // Writing the copy again must give the same text, which compares all the written members at
    // once.
    EXPECT_EQ(JsonSerializer::ToJson(back), text);

    const auto list = JsonSerializer::FromJson<std::vector<Point>>(JsonSerializer::ToJson(p.path));
    EXPECT_EQ(list, p.path);
}

TEST_F(JsonSerializerTest, UnknownMissingNullAndReadOnlyMembers) {
    // An unknown member with nested content, a string for the read-only Total and two nulls: none
    // of them may make the read fail.
    const Profile p = JsonSerializer::FromJson<Profile>(
        R"({"CoinCount":5,"extra":{"deep":[1,2,{"x":[]}]},"Total":"not even a number","home":null,"Name":null})");
    EXPECT_EQ(p.CoinCount, 5);
    EXPECT_EQ(p.Name, "");
    // Members that the text leaves out keep the defaults of Profile.
    EXPECT_EQ(p.GotSkins, std::vector<int>{1});
    EXPECT_EQ(p.weapon, Weapon::Other);
    EXPECT_FALSE(p.home.has_value());

    // A list is replaced by what was stored, never appended to its default.
    EXPECT_EQ(JsonSerializer::FromJson<Profile>(R"({"GotSkins":[1,2]})").GotSkins, (std::vector<int>{1, 2}));
    // A whole number written with a fraction still fits an integer member.
    EXPECT_EQ(JsonSerializer::FromJson<Profile>(R"({"CoinCount":3.0})").CoinCount, 3);
    // A null document gives a default Profile, not an error.
    EXPECT_EQ(JsonSerializer::FromJson<Profile>("null").CoinCount, 300);
}

TEST_F(JsonSerializerTest, BadTextAndMisfitValuesThrowJsonError) {
    // 3000000000 is above the int maximum of 2147483647, 9223372036854775808 is one more than a
    // signed 64-bit integer holds, and 1e400 is beyond a double. 1.5 is refused instead of being
    // cut to 1, and a number is not taken for a bool or a bool for a number.
    const char* cases[] = {
        "",
        "{",
        R"({"CoinCount":})",
        "[1,2",
        "nul",
        R"({"CoinCount":"5"})",
        R"({"CoinCount":1.5})",
        R"({"CoinCount":3000000000})",
        R"({"big":9223372036854775808})",
        R"({"big":1e19})",
        R"({"GotSkins":{"a":1}})",
        R"({"isHadSetName":1})",
        R"({"since":"yesterday"})",
        R"({"path":[{"x":"left"}]})",
        R"({"counts":{"a":true}})",
        R"([1,2])",
        "1e400",
    };
    for (const char* text : cases) {
        EXPECT_THROW(JsonSerializer::FromJson<Profile>(text), JsonError) << text;
    }
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the range check
    // must follow the target type. For the same reason -1 is refused rather than wrapped to 255.
    EXPECT_THROW(JsonSerializer::FromJson<float>("1e39"), JsonError);
    EXPECT_THROW(JsonSerializer::FromJson<std::uint8_t>("-1"), JsonError);
}

TEST_F(JsonSerializerTest, ErrorMessageNamesTheMember) {
    try {
        JsonSerializer::FromJson<Profile>(R"({"path":[{"x":1},{"x":"left"}]})");
        // Reached only when nothing was thrown, so a missing exception cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // Elements count from zero: the first one is fine and the second holds the string, hence
        // path[1].x.
        EXPECT_STREQ(e.what(), "JSON value at path[1].x is a string, expected a number");
    }
}

}  // namespace
}  // namespace engine
