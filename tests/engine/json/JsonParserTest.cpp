/*
 * Checks the limits and the error reporting of JsonParser. JsonLimits bounds the size and the
 * nesting depth of a text, and going over either is refused like a syntax error. On failure
 * TryParse returns false, sets the output to null and fills in the error text if it was given a
 * place for it, whereas Parse throws JsonError.
 */
#include "engine/json/JsonError.h"
#include "engine/json/JsonParser.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// For a depth of 1 or more this is valid JSON nested exactly that deep: Nested(2) is [[]].
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonParserTest, DepthBoundIsCheckedBeforeParsing) {
    Json out;
    std::string error;
    EXPECT_TRUE(JsonParser::TryParse(Nested(64), out, &error)) << error;
    // 64 is the deepest nesting the default limits accept, so 64 and 65 pin the bound from both
    // sides.
    EXPECT_FALSE(JsonParser::TryParse(Nested(65), out, &error));
    EXPECT_EQ(error, "JSON text nests deeper than 64 levels");
    // The first parse left an array in out; a failed one must not leave that stale tree behind.
    EXPECT_TRUE(out.is_null());

    // Far too deep for any recursive consumer: refused without touching the parser.
    const std::string hostile(1'000'000, '[');
    EXPECT_FALSE(JsonParser::TryParse(hostile, out, &error));
    EXPECT_THROW(JsonParser::Parse(hostile), JsonError);

    JsonLimits shallow;
    shallow.maxDepth = 2;
    // The object is level 1 and the array level 2, which just fits. In the next text the inner
    // object is level 3.
    EXPECT_TRUE(JsonParser::TryParse(R"({"a":[1]})", out, nullptr, shallow));
    EXPECT_FALSE(JsonParser::TryParse(R"({"a":[{}]})", out, nullptr, shallow));
}

TEST(JsonParserTest, BracketsInsideStringsDoNotCount) {
    JsonLimits shallow;
    shallow.maxDepth = 1;
    Json out;
    std::string error;
    // Only the outer array is a real level. The second string begins with an escaped quote; a scan
    // that missed the escape would end the string there and count the brackets after it.
    const std::string text = R"(["[[[[{{{{", "\"[[[[", "\\", "]]]]"])";
    ASSERT_TRUE(JsonParser::TryParse(text, out, &error, shallow)) << error;
    EXPECT_EQ(out[1], "\"[[[[");
    // After an escaped backslash the quote closes the string, so the next bracket counts.
    EXPECT_FALSE(JsonParser::TryParse(R"(["\\", [1]])", out, &error, shallow));
}

TEST(JsonParserTest, SizeBound) {
    JsonLimits small;
    small.maxBytes = 8;
    Json out;
    std::string error;
    // This text is 7 bytes long and the next one 9, either side of the limit of 8.
    EXPECT_TRUE(JsonParser::TryParse("[1,2,3]", out, &error, small));
    EXPECT_FALSE(JsonParser::TryParse("[1,2,3,4]", out, &error, small));
    EXPECT_EQ(error, "JSON text of 9 bytes is over the limit of 8 bytes");
}

TEST(JsonParserTest, TryParseReportsEveryFailureWithoutThrowing) {
    // The text with a zero byte is built with an explicit length, as a string made from the bare
    // literal would stop at that byte.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "}",
        "[1,]",
        "{\"a\" 1}",
        "tru",
        "\"unterminated",
        "\"bad \xff utf8\"",
        "1e400",
        "[1] [2]",
        std::string("\"a\0b\"", 5),
        "{\"a\":1,}",
        "NaN",
    };
    for (const std::string& text : cases) {
        // Starts as a number, so the null check below proves that the failure cleared it.
        Json out = 5;
        std::string error;
        EXPECT_NO_THROW(EXPECT_FALSE(JsonParser::TryParse(text, out, &error)) << text);
        EXPECT_TRUE(out.is_null()) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The JSON library's own exception prefix must not show up in the message.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(JsonParserTest, KeepsMemberOrder) {
    // z, a, m is not alphabetical, so a parser that sorted its keys would fail here, and likewise
    // for y and b inside m.
    const Json tree = JsonParser::Parse(R"({"z":1,"a":2,"m":{"y":0,"b":1}})");
    EXPECT_EQ(tree.dump(), R"({"z":1,"a":2,"m":{"y":0,"b":1}})");
}

}  // namespace
}  // namespace engine
