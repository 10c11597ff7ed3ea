/*
 * Checks JsonUtility, which uses the same member lists as JsonSerializer but is more lenient about
 * single values. It leaves maps, dates, lists of maps and read-only members out of the text, and
 * does not touch them when reading. FromJson builds a new object, while FromJsonOverwrite fills an
 * existing one and changes only what the text names with a fitting value. The text as a whole must
 * still be an object; otherwise JsonError is thrown and the target stays as it was.
 */
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Row {
    std::string userId;
    int rank = 0;
    std::string name;
    int level = 0;
    RB_JSON_FIELDS(userId, rank, name, level)
};

// Shaped like the leaderboard answer, read case-sensitively with defaults for what is missing.
struct Ranking {
    int userCurRank = 0;
    std::vector<Row> list;
    RB_JSON_FIELDS(userCurRank, list)
};

struct UtilityPoint {
    float x = 0;
    float y = 0;
    RB_JSON_FIELDS(x, y)
};

// Puts written and skipped kinds side by side. The defaults of lookup and when differ from the
// values the read test offers, so it can tell that they were left alone.
struct Mixed {
    int a = 1;
    std::map<std::string, int> lookup{{"k", 1}};
    DateTime when{2026, 1, 1, 0, 0, 0, DateTimeKind::Utc};
    std::vector<UtilityPoint> pts{{1, 2}};
    UtilityPoint origin;
    // A list is skipped too when its elements are of a skipped kind.
    std::vector<std::map<std::string, int>> tables;

    int Total() const { return a * 10; }

    template <class V>
    void VisitFields(V& v) {
        v("a", a);
        v("lookup", lookup);
        v("when", when);
        v("pts", pts);
        v("origin", origin);
        v("tables", tables);
        v.ReadOnly("Total", Total());
    }
};

// Wraps a list in an object, since a bare array is not accepted at the top level.
template <class T>
struct Pack {
    std::vector<T> data;
    RB_JSON_FIELDS(data)
};

TEST(JsonUtilityTest, WritesFieldsOnlySkippingMapsDatesAndReadOnlyMembers) {
    // Skipped members are absent altogether, not written as null or empty.
    EXPECT_EQ(JsonUtility::ToJson(Mixed{}),
              R"({"a":1,"pts":[{"x":1.0,"y":2.0}],"origin":{"x":0.0,"y":0.0}})");
    // The second argument asks for indented text: four spaces a level and no newline at the end.
    EXPECT_EQ(JsonUtility::ToJson(UtilityPoint{0.1f, -3}, true),
              "{\n"
              "    \"x\": 0.1,\n"
              "    \"y\": -3.0\n"
              "}");
}

TEST(JsonUtilityTest, ReadingIgnoresSkippedMembers) {
    // Offers a value for each skipped member as well, yet only a may change.
    const Mixed m = JsonUtility::FromJson<Mixed>(
        R"({"a":2,"lookup":{"z":9},"when":"2030-01-01T00:00:00Z","Total":5,"tables":[{"q":1}]})");
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.lookup, (std::map<std::string, int>{{"k", 1}}));
    EXPECT_EQ(m.when.Year(), 2026);
    EXPECT_TRUE(m.tables.empty());
}

TEST(JsonUtilityTest, ReadsWrappedListsByExactNames) {
    // The second element spells UserId with a capital, which makes it an unknown name: userId
    // stays empty while rank is still read.
    const Ranking r = JsonUtility::FromJson<Ranking>(
        R"({"userCurRank":12,"list":[{"userId":"a","rank":1,"name":"Ann","level":3,"extra":[1]},)"
        R"({"UserId":"ignored","rank":2}]})");
    EXPECT_EQ(r.userCurRank, 12);
    ASSERT_EQ(r.list.size(), 2u);
    EXPECT_EQ(r.list[0].name, "Ann");
    EXPECT_EQ(r.list[0].level, 3);
    EXPECT_EQ(r.list[1].userId, "");
    EXPECT_EQ(r.list[1].rank, 2);

    const Pack<UtilityPoint> pack{{{1, 2}, {0.5f, 0.25f}}};
    const std::string text = JsonUtility::ToJson(pack);
    EXPECT_EQ(text, R"({"data":[{"x":1.0,"y":2.0},{"x":0.5,"y":0.25}]})");
    EXPECT_EQ(JsonUtility::FromJson<Pack<UtilityPoint>>(text).data.size(), 2u);
}

TEST(JsonUtilityTest, ValuesOfTheWrongKindLeaveTheirFieldAlone) {
    Ranking r;
    r.userCurRank = 4;
    // A misfit costs only its own field: the rank "x" leaves 0, but the name beside it is read.
    // The 7 still takes a place in the list, as a default Row, so the size is 2.
    JsonUtility::FromJsonOverwrite(R"({"userCurRank":"5","list":[{"rank":"x","name":"B"},7]})", r);
    EXPECT_EQ(r.userCurRank, 4);
    ASSERT_EQ(r.list.size(), 2u);
    EXPECT_EQ(r.list[0].rank, 0);
    EXPECT_EQ(r.list[0].name, "B");
    EXPECT_EQ(r.list[1].name, "");
}

TEST(JsonUtilityTest, OverwriteKeepsFieldsTheTextDoesNotName) {
    Mixed m;
    m.a = 7;
    m.origin = {3, 4};
    // A nested object is merged, so x stays 3 while y becomes 9. An empty list is a value like any
    // other and clears the point that pts holds by default.
    JsonUtility::FromJsonOverwrite(R"({"origin":{"y":9},"pts":[]})", m);
    EXPECT_EQ(m.a, 7);
    EXPECT_EQ(m.origin.x, 3);
    EXPECT_EQ(m.origin.y, 9);
    EXPECT_TRUE(m.pts.empty());
}

TEST(JsonUtilityTest, OnlyObjectsAreAcceptedAndBadTextLeavesTheTargetUntouched) {
    // Holds both valid JSON that is not an object and text that does not parse; the target must
    // survive either.
    const char* cases[] = {"[1,2]", R"([{"userCurRank":1}])", "3", "\"text\"", "null",
                           "",      "{\"userCurRank\":",      "{]"};
    for (const char* text : cases) {
        Ranking r;
        // No case contains 99, so even a partial write to this field would show.
        r.userCurRank = 99;
        EXPECT_THROW(JsonUtility::FromJsonOverwrite(text, r), JsonError) << text;
        EXPECT_EQ(r.userCurRank, 99) << text;
    }
    try {
        JsonUtility::FromJson<Ranking>("[]");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // The message names the kind that was found, and even an empty array is not taken for an
        // object without fields.
        EXPECT_STREQ(e.what(), "JSON text must be an object, found an array");
    }
}

}  // namespace
}  // namespace engine
