/*
 * Writes small Json trees with JsonWriter and compares the exact text, first for a document parsed
 * by JsonParser in both layouts, then for a tree built by hand from awkward numbers and keys.
 */
#include "engine/json/JsonParser.h"
#include "engine/json/JsonWriter.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonWriterTest, CompactAndPrettyForms) {
    const Json tree = JsonParser::Parse(R"({"a":1,"b":[1.5,"x",null,true],"c":{},"d":[],"e":{"f":-2}})");
    EXPECT_EQ(JsonWriter::Write(tree), R"({"a":1,"b":[1.5,"x",null,true],"c":{},"d":[],"e":{"f":-2}})");
    EXPECT_EQ(JsonWriter::Write(tree, true),
              "{\n"
              "    \"a\": 1,\n"
              "    \"b\": [\n"
              "        1.5,\n"
              "        \"x\",\n"
              "        null,\n"
              "        true\n"
              "    ],\n"
              "    \"c\": {},\n"
              "    \"d\": [],\n"
              "    \"e\": {\n"
              "        \"f\": -2\n"
              "    }\n"
              "}");
}

TEST(JsonWriterTest, NumbersAndKeys) {
    // The expected text lists the members in the order they were added, not sorted by key.
    Json tree = Json::object();
    // The largest unsigned 64-bit value fits neither a signed integer nor a double exactly, so it
    // must stay unsigned up to the output.
    tree["big"] = 18446744073709551615ull;
    tree["min"] = std::numeric_limits<std::int64_t>::min();
    // A whole double keeps its ".0", so parsing the text again gives a floating-point number.
    tree["whole"] = 2.0;
    tree["tiny"] = 5e-324;
    tree["key \"quoted\""] = 0;
    EXPECT_EQ(JsonWriter::Write(tree),
              R"({"big":18446744073709551615,"min":-9223372036854775808,"whole":2.0,"tiny":5e-324,)"
              R"("key \"quoted\"":0})");
}

}  // namespace
}  // namespace engine
