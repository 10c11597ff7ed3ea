/*
 * Checks the shipped list of nicknames for well-formed, short and distinct entries, and checks
 * what the reader returns when the list can't be used. NickNameList holds on to a list it has
 * read, so the fixture resets it and puts the resource root back around each test. A test has to
 * set its root before it first asks for the names.
 */
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "match/NickNameList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// The code points of `text`, or nothing when it is not well-formed UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included).
std::optional<std::vector<char32_t>> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // The top bits of the lead byte give the sequence length. A continuation byte (10xxxxxx)
        // in lead position matches none of the patterns and gets 0, which is refused below
        // together with a sequence cut off by the end of the text.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        // The shift leaves the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2)
                return std::nullopt;
            // Each continuation byte adds six bits. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by length. The bytes C0 80 decode to 0, below the 0x80 that two bytes must
        // reach, so they are refused as overlong.
        constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Besides the control ranges this takes in line and paragraph separators, the byte order mark, and
// zero-width and direction marks, which could make two different names look the same.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF ||
           (cp >= 0x200B && cp <= 0x200F);
}

// Letters outside ASCII pass unchanged, so names that differ only in the case of an accented
// letter count as distinct.
char32_t FoldAscii(char32_t cp) {
    return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
}

class NickNameListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousRoot_ = engine::Resources::Root();
        NickNameList::ResetForTests();
    }
    void TearDown() override {
        // Drops the list read under this test's root, so that a later test does not get it.
        NickNameList::ResetForTests();
        engine::Resources::SetRoot(previousRoot_);
    }
    std::filesystem::path previousRoot_;
};

TEST_F(NickNameListTest, TheShippedListHoldsDistinctShortPrintableNames) {
    engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
    LogCapture log;
    const std::vector<std::string>& names = NickNameList::nameList();
    EXPECT_TRUE(log.Records().empty());
    ASSERT_EQ(names.size(), 1054u);
    std::set<std::u32string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto codePoints = DecodeUtf8(name);
        // Must stop the test here, because the optional is dereferenced next, and front() and
        // back() need at least one element.
        ASSERT_TRUE(codePoints.has_value());
        ASSERT_FALSE(codePoints->empty());
        // The limit counts code points and not bytes: 20 Hangul syllables take 60 bytes.
        EXPECT_LE(codePoints->size(), 20u);
        EXPECT_NE(codePoints->front(), U' ');
        EXPECT_NE(codePoints->back(), U' ');
        std::u32string folded;
        for (const char32_t cp : *codePoints) {
            EXPECT_FALSE(IsControl(cp)) << static_cast<std::uint32_t>(cp);
            folded.push_back(FoldAscii(cp));
        }
        EXPECT_TRUE(seen.insert(folded).second) << "duplicate (ignoring case)";
    }
    // The same address means that the second call returned the kept list.
    EXPECT_EQ(&NickNameList::nameList(), &names);
}

TEST_F(NickNameListTest, AnUnreadableListFallsBackToPlayerAndIsTriedAgain) {
    const struct {
        const char* what;
        // With nullopt no file is written at all.
        std::optional<std::string> text;
        const char* line;
    } cases[] = {
        {"missing", std::nullopt, "Cfg/NickNames is null"},
        {"empty", "", "Cfg/NickNames Json error"},
        {"not strings", R"(["Ann", 3])", "Cfg/NickNames Json error"},
        {"only empty names", R"(["", ""])", "Cfg/NickNames Json error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder assets;
        engine::Resources::SetRoot(assets.Path());
        if (c.text)
            assets.Write("Resources/Cfg/NickNames.json", *c.text);
        // Without this, every case after the first would get the good list read at the end of the
        // case before.
        NickNameList::ResetForTests();
        LogCapture log;
        EXPECT_EQ(NickNameList::nameList(), std::vector<std::string>{"Player"});
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));

        // There is no reset before the next call: the fallback must not be kept, so the repaired
        // file is read. Its empty entry is dropped, which leaves two names of three.
        assets.Write("Resources/Cfg/NickNames.json", R"(["Ann", "", "하늘"])");
        EXPECT_EQ(NickNameList::nameList(), (std::vector<std::string>{"Ann", "하늘"}));
    }
}

}  // namespace
