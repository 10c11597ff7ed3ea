// The shape checks on outside text and the form parser.

#include <gtest/gtest.h>

#include "service/FormFields.h"
#include "service/TextRules.h"

namespace service::test {
namespace {

// Every malformed text is expected to count as having a control character too, so a caller that
// asks only HasControl also refuses broken UTF-8.
TEST(TextRules, Utf8AndControlCharacters) {
    struct Case {
        // A std::string rather than a char pointer, so that the row with the zero byte keeps all
        // five of its characters.
        std::string text;
        bool valid;
        bool control;
    };
    // Control characters are judged by code point, not by byte: C2 85 decodes to (2 << 6) + 5 =
    // 0x85, a control character, although both bytes are also found in ordinary text.
    const Case cases[] = {
        {"plain", true, false},
        {"名前 ☆ ü", true, false},
        {"\xF0\x9F\x8E\xAE", true, false},  // U+1F3AE
        {"\xC3\x28", false, true},          // broken continuation
        {"\xC0\xAF", false, true},          // overlong '/'
        {"\xED\xA0\x80", false, true},      // surrogate
        {"\xF4\x90\x80\x80", false, true},  // above U+10FFFF
        {"\xE2\x82", false, true},          // truncated
        {"tab\there", true, true},
        {std::string("nul\0x", 5), true, true},
        {"del\x7F", true, true},
        {"c1\xC2\x85", true, true},  // U+0085
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRules::IsValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(TextRules::HasControl(c.text), c.control) << c.text;
    }
}

// The length limits are tested in pairs, the longest text accepted and the same text with one
// character more.
TEST(TextRules, FieldShapes) {
    EXPECT_TRUE(TextRules::IsDisplayName(std::string(32, 'a')));
    EXPECT_FALSE(TextRules::IsDisplayName(std::string(33, 'a')));
    // These 32 characters take 96 bytes in UTF-8, so a limit counted in bytes would refuse them.
    EXPECT_TRUE(TextRules::IsDisplayName(
        "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라"));  // 32 code points
    EXPECT_FALSE(TextRules::IsDisplayName(""));
    EXPECT_TRUE(TextRules::IsPlayerId(std::string(64, 'i')));
    EXPECT_FALSE(TextRules::IsPlayerId(std::string(65, 'i')));
    for (const char* ok : {"com.ringblade.game", "a", "A_b-9"})
        EXPECT_TRUE(TextRules::IsPackage(ok)) << ok;
    // A dot or hyphen is accepted inside a package name but not in front, and slashes, spaces and
    // brackets are refused anywhere in these samples.
    for (const char* bad : {"", ".hidden", "..", "a/b", "a b", "[YOUR_BUNDLE_ID]", "-x"}) {
        EXPECT_FALSE(TextRules::IsPackage(bad)) << bad;
    }
    // Nine digits at most, which keeps the value within a 32-bit integer.
    EXPECT_TRUE(TextRules::IsVersionCode("123456789"));
    EXPECT_FALSE(TextRules::IsVersionCode("1234567890"));
    EXPECT_FALSE(TextRules::IsVersionCode("1.0"));
    // A minus sign is the only prefix accepted here: a plus sign or a leading space gives no
    // value, and so does a number outside the given range.
    EXPECT_EQ(TextRules::ParseInteger("-12", -100, 100), -12);
    EXPECT_FALSE(TextRules::ParseInteger("+12", -100, 100));
    EXPECT_FALSE(TextRules::ParseInteger(" 12", -100, 100));
    EXPECT_FALSE(TextRules::ParseInteger("101", -100, 100));
    // Too large for 64 bits: even with the widest range it is refused, not clamped or wrapped.
    EXPECT_FALSE(TextRules::ParseInteger("99999999999999999999999", INT64_MIN, INT64_MAX));
}

TEST(TextRules, DisplayNamesRefuseInvisibleAndReorderingCharacters) {
    struct Case {
        const char* name;
        bool ok;
    };
    // One hidden character anywhere spoils a name, while ordinary spaces are fine as long as
    // something visible is left: " padded " passes, a name of spaces alone does not.
    const Case cases[] = {
        {"Keeper", true},
        {"Ring Blade", true},
        {" padded ", true},
        {"명예 ☆", true},
        {"\xF0\x9F\x8E\xAE", true},  // an emoji
        {"\u202Eevil", false},       // right-to-left override
        {"a\u202Db", false},         // left-to-right override
        {"a\u2067b\u2069", false},   // right-to-left isolate
        {"a\u200Fb", false},         // right-to-left mark
        {"Ke\u200Bper", false},      // zero-width space
        {"a\u200Db", false},         // zero-width joiner
        {"\uFEFFname", false},       // byte-order mark
        {"a\u00ADb", false},         // soft hyphen
        {"flag\U000E0067", false},   // tag character
        {" ", false},
        {"    ", false},
        {"\u00A0\u3000\u2003", false},  // no-break, ideographic and em spaces only
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRules::IsDisplayName(c.name), c.ok) << c.name;
}

TEST(FormFields, MediaTypeIsComparedExactlyWithoutRegardToCase) {
    struct Case {
        const char* type;
        bool form;
    };
    // Parameters after the semicolon and blanks around the type are ignored. What remains must
    // match in full, so a longer type with the same beginning is refused.
    const Case cases[] = {
        {"application/x-www-form-urlencoded", true},
        {"Application/X-WWW-Form-Urlencoded", true},
        {"application/x-www-form-urlencoded; charset=UTF-8", true},
        {"application/x-www-form-urlencoded;charset=utf-8", true},
        {" application/x-www-form-urlencoded ", true},
        {"application/x-www-form-urlencodedXYZ", false},
        {"application/x-www-form-urlencoded-x; charset=UTF-8", false},
        {"xapplication/x-www-form-urlencoded", false},
        {"multipart/form-data", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormFields::IsFormMediaType(c.type), c.form) << c.type;
}

TEST(FormFields, ParsesEncodedFormsAndRefusesAmbiguousOnes) {
    // A bare plus means a space and %2B a real plus, so pluses have to be handled before or apart
    // from the percent codes; otherwise "a%2Bb" would end as "a b".
    const auto form = FormFields::Parse("UserId=a%2Bb&Name=Player+One&Empty=&Flag&Level=3");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Get("UserId"), "a+b");
    EXPECT_EQ(form->Get("Name"), "Player One");
    EXPECT_EQ(form->Get("Empty"), "");
    EXPECT_EQ(form->Get("Flag"), "");
    EXPECT_EQ(form->Get("Level"), "3");
    // A missing field gives no value, unlike Empty and Flag above, which are present with empty
    // text.
    EXPECT_FALSE(form->Get("Missing"));
    EXPECT_TRUE(FormFields::Parse(""));
    // Refused in turn for digits that are not hex, a code cut short, a repeated name, an empty
    // name and a lone percent sign.
    for (const char* bad : {"a=%zz", "a=%4", "a=1&a=2", "=x", "a=%"})
        EXPECT_FALSE(FormFields::Parse(bad)) << bad;
}

}  // namespace
}  // namespace service::test
