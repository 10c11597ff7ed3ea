/*
 * Checks the match rules as plain functions, with no scene. Random draws are passed in as
 * arguments or as a picker function, so each result is fixed by its inputs.
 */
#include "match/MatchRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchRulesTest, ScoreToCoinTiers) {
    // The cases sit on both sides of the tier edges, where coins can fall as the score rises: 99
    // gives 123 but 100 gives 55, and 299 gives 213 but 300 gives 166.
    const struct {
        int score, coins;
    } cases[] = {{0, 0},     {50, 62},   {99, 123},  {100, 55}, {101, 72},
                 {150, 107}, {299, 213}, {300, 166}, {400, 222}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchRules::ScoreToCoin(c.score), c.coins) << "score " << c.score;
    EXPECT_EQ(MatchRules::FirstPlaceCoins(7), 8);
    EXPECT_EQ(MatchRules::FirstPlaceCoins(62), 77);
}

TEST(MatchRulesTest, TiesKeepRosterOrder) {
    // The result lists roster indices, best first: the 30s at 1 and 2, the 10s at 0 and 4, then
    // the 5 at 3.
    EXPECT_EQ(MatchRules::RankByScore({10, 30, 30, 5, 10}), (std::vector<int>{1, 2, 0, 4, 3}));
}

TEST(MatchRulesTest, TeamsSplitTheRosterInHalves) {
    for (int count : {5, 6}) {
        for (float v : {0.2f, 0.8f}) {
            const auto red = MatchRules::TeamIsRed(count, v);
            const int half = count / 2;
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(red[i], red[0] == (i < half)) << count << " " << i;
            EXPECT_EQ(red[0], v <= 0.5f) << "the coin flip decides which half is red";
        }
    }
}

TEST(MatchRulesTest, TagTallyRunsOutWithSixCharactersAndFourColours) {
    std::vector<std::string> errors;
    // The picker takes the last of n choices and answers 0 when none are left.
    const auto colors = MatchRules::TagColors(
        6, 4, [](int n) { return n > 0 ? n - 1 : 0; }, errors);
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_EQ((std::vector<int>(colors.begin(), colors.begin() + 4)), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(colors[4], 0);
    EXPECT_EQ(colors[5], 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"0 - 0", "0 - 0"}));
}

TEST(MatchRulesTest, DifficultyAndDisplayedRankBounds) {
    EXPECT_EQ(MatchRules::BotDifficulty(1, -1, 0.0f, 1.0f), 0);
    EXPECT_EQ(MatchRules::BotDifficulty(8, 1, 1.0f, 0.0f), 9);
    EXPECT_EQ(MatchRules::BotDifficulty(1, 0, 1.0f, 0.0f), 9);
    EXPECT_EQ(MatchRules::BotDifficulty(3, 0, 0.5f, 0.5f), 3);
    const struct { int diff, rank; } ranks[] = {{0, 1}, {1, 1}, {5, 5}, {8, 8}, {9, 8}};
    for (const auto& r : ranks)
        EXPECT_EQ(MatchRules::DisplayedRank(r.diff), r.rank);
}

}  // namespace
