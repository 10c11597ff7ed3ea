/*
 * Runs tables of composite patterns through FormatComposite and Format and compares the resulting
 * text. The tables cover number pictures and letter specs, rounding, default texts with brace
 * escapes and alignment, and malformed patterns. A malformed pattern has no result of its own: the
 * pattern comes back as it was, and LogCapture counts the error it leaves behind.
 */
#include "engine/core/Log.h"
#include "engine/locale/Format.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// One table row. The bad-pattern table leaves expected null, because there the pattern itself is
// the expected result.
struct Case {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(FormatTest, HolesAndPictureSpecs) {
    // Rows worth knowing: 9.96 carries into a new digit and gives "10.0", while -0.04 rounds to
    // zero and loses its sign. A 0 in the picture forces a digit and a # drops it, so 0.5 gives
    // "0.50" with 0.00 but ".5" with #.##. The int64 and uint64 limits must not pass through a
    // double, which would change their last digits.
    const Case cases[] = {
        {"Killed : {0}", {3}, "Killed : 3"},
        {"{0:00}:{1:00}", {2, 5}, "02:05"},
        {"{0:00}:{1:00}", {125, 0}, "125:00"},
        {"{0:0.0} ms ({1:0.} fps)", {16.6667, 60.0}, "16.7 ms (60 fps)"},
        {"{0:0.0}", {16.6667f}, "16.7"},
        {"{0:0.0}", {5}, "5.0"},
        {"{0:0.0}", {9.96}, "10.0"},
        {"{0:0.0}", {-0.04}, "0.0"},
        {"{0:0.00}", {0.5}, "0.50"},
        {"{0:0.##}", {0.5}, "0.5"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:000.0}", {-3.14159}, "-003.1"},
        {"{0:0}", {1e20}, "100000000000000000000"},
        {"{0:0.000}", {1e-5}, "0.000"},
        {"{0:0.00000}", {1e-5}, "0.00001"},
        {"{0:00}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0:0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:#,##0}", {1234567.8}, "1,234,568"},
        {"{0:N}", {1234.5}, "1,234.50"},
        {"{0:D3}", {7}, "007"},
        {"{0:D}", {-42}, "-42"},
        {"{0:F1}", {2.25}, "2.3"},
        {"{0:f0}", {99.5f}, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatComposite(c.pattern, c.args), c.expected) << c.pattern;
}

// 2.5 is the telling case: rounding half to even would give 2, while 3.5 gives 4 under both rules.
// 0.125 is exact in binary, so it is a true tie. -999.5 also shows the carry reaching a new digit
// group.
TEST(FormatTest, PicturesRoundHalfAwayFromZero) {
    const struct {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"{0:0.}", 2.5, "3"},
        {"{0:0.}", -2.5, "-3"},
        {"{0:0.}", 0.5, "1"},
        {"{0:0.}", 0.49999, "0"},
        {"{0:0.}", 3.5, "4"},
        {"{0:0.00}", 0.125, "0.13"},
        {"{0:0.00}", -0.125, "-0.13"},
        // 2.675 is stored as 2.67499999...; rounding works on its first 15 digits, as the display expects.
        {"{0:0.00}", 2.675, "2.68"},
        {"{0:N0}", -999.5, "-1,000"},
        {"{0:0.0}", 0.05, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(FormatTest, DefaultTextsEscapesAndAlignment) {
    // A positive width pads on the left, a negative one on the right, and a text longer than its
    // width is not cut. In "{0 , 3:00}" the picture comes first: 5 becomes "05", then one space
    // fills it to three characters. A picture on a text argument has no effect.
    const Case cases[] = {
        {"{0}", {16.6667}, "16.6667"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1e-7}, "1E-07"},
        {"{0}", {2.0}, "2"},
        {"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        {"{0}|{1}|{2}|{3}", {true, "text", std::string("str"), 'x'}, "True|text|str|x"},
        {"{0:00}", {"ab"}, "ab"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {1}, "{0} 1"},
        {"}}{{", {}, "}{"},
        {"{0,4}|{1,-4}|{2,2}", {7, "ab", "long"}, "   7|ab  |long"},
        {"{0 , 3:00}", {5}, " 05"},
        {"no holes", {1, 2}, "no holes"},
        {"", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatComposite(c.pattern, c.args), c.expected) << c.pattern;
    EXPECT_EQ(Format("Day {0}", 3u), "Day 3");
}

TEST(FormatTest, BadPatternsComeBackUnchangedAndAreLoggedOnce) {
    const Case cases[] = {
        {"Killed : {0", {1}, nullptr}, {"{1}", {1}, nullptr},        {"a } b", {}, nullptr},
        {"{}", {1}, nullptr},          {"{a}", {1}, nullptr},        {"{0:0.0.0}", {1.0}, nullptr},
        {"{0:X}", {1}, nullptr},       {"{0:D2}", {1.5}, nullptr},   {"{0,}", {1}, nullptr},
        {"{0,99999}", {1}, nullptr},   {"{0:0%}", {1}, nullptr},     {"{9999999}", {1}, nullptr},
        {"{-1}", {1}, nullptr},        {"{0:F123}", {1.0}, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh capture per row counts just this pattern's errors: two calls, one log entry.
        LogCapture log;
        EXPECT_EQ(FormatComposite(c.pattern, c.args), c.pattern);
        EXPECT_EQ(FormatComposite(c.pattern, c.args), c.pattern);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.pattern;
    }
    LogCapture log;
    // The once-only logging means this needs a pattern that no earlier call has reported.
    Format("{0} of {1}", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Format: bad composite format \"{0} of {1}\": argument index out of range"));
}

}  // namespace
}  // namespace engine
