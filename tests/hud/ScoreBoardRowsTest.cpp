/*
 * Checks score board ranking, team share and tag counting, then the match countdown, against
 * results worked out by hand. The board checks pass plain lists to static functions, so they need
 * no scene and share no state. The clock checks feed a BattleClock made-up times: Start sets the
 * beginning and the length, and each Update returns a Tick with the text to show and the one-off
 * warning and end flags.
 */
#include "hud/BattleClock.h"
#include "hud/ScoreBoardRows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Scores in roster order (the human is member 0) that rank the human at `place` among `count`.
std::vector<int> HumanAt(int place, int count) {
    // `place` runs from 1 to `count`. With 7 characters the bots get 600, 500 and so on down to
    // 100, so place 2 gives the human 600 - 50 = 550 and place 7 gives 100 - 50 = 50. First place
    // needs its own value, because scores[place - 1] would then be the human's own slot.
    std::vector<int> scores(static_cast<std::size_t>(count));
    int next = 100 * count;
    for (int i = 1; i < count; ++i)
        scores[static_cast<std::size_t>(i)] = (next -= 100);
    // Between the bots ranked place - 1 and place.
    scores[0] = place == 1 ? 100000 : scores[static_cast<std::size_t>(place - 1)] - 50;
    return scores;
}

struct RowsCase {
    const char* name;
    int count;
    int humanPlace;
    /// Rank shown by each of the six rows (0: hidden), and which row is the human's.
    std::vector<int> ranks;
    int humanRow;
};

TEST(ScoreBoardRowsTest, TheLastRowKeepsTheHumanInView) {
    const RowsCase cases[] = {
        {"7 characters, human 2nd: the last row is the one ranked 6", 7, 2, {1, 2, 3, 4, 5, 6}, 1},
        {"7 characters, human last: the last row is the human with 7", 7, 7, {1, 2, 3, 4, 5, 7}, 5},
        {"7 characters, human 6th: it shows in the last row", 7, 6, {1, 2, 3, 4, 5, 6}, 5},
        {"5 characters, human in the top five: the last row is empty", 5, 3, {1, 2, 3, 4, 5, 0}, 2},
        {"8 characters, human 1st", 8, 1, {1, 2, 3, 4, 5, 6}, 0},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> scores = HumanAt(c.humanPlace, c.count);
        const std::vector<BoardRow> rows = ScoreBoardRows::Rank(scores, 0, 6);
        ASSERT_EQ(rows.size(), 6u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            // A hidden row counts as 0 whatever rank it carries, matching the 0 in the table.
            EXPECT_EQ(rows[i].shown ? rows[i].rank : 0, c.ranks[i]);
            EXPECT_EQ(rows[i].human, static_cast<int>(i) == c.humanRow);
            // `member` is checked on shown rows only; what a hidden row holds there is left open.
            if (rows[i].shown) {
                EXPECT_EQ(rows[i].member == 0, rows[i].human);
            }
        }
    }
}

TEST(ScoreBoardRowsTest, TiesKeepRosterOrderSoTheHumanWinsThem) {
    const std::vector<BoardRow> rows = ScoreBoardRows::Rank({40, 40, 10}, 0, 6);
    EXPECT_TRUE(rows[0].human);
    EXPECT_EQ(rows[1].member, 1);
    EXPECT_EQ(rows[2].member, 2);
    EXPECT_FALSE(rows[3].shown);
}

TEST(ScoreBoardRowsTest, TeamBalanceIsEvenWhileBothSidesHaveNothing) {
    // Dividing own by own + other would be 0 / 0 here, hence the NaN check before the even half.
    const TeamBalance empty = ScoreBoardRows::Teams({0, 0, 0, 0, 0}, {true, true, false, false, false});
    EXPECT_EQ(empty.own, 0);
    EXPECT_EQ(empty.other, 0);
    EXPECT_FALSE(std::isnan(empty.share));
    EXPECT_FLOAT_EQ(empty.share, 0.5f);

    const TeamBalance played = ScoreBoardRows::Teams({30, 10, 20, 20, 0}, {true, true, false, false, false});
    EXPECT_EQ(played.own, 40);
    EXPECT_EQ(played.other, 40);
    EXPECT_FLOAT_EQ(played.share, 0.5f);
    // Uneven scores show whose share it is: 30 / (30 + 10) for the own side.
    EXPECT_FLOAT_EQ(ScoreBoardRows::Teams({30, 10}, {true, false}).share, 0.75f);
}

TEST(ScoreBoardRowsTest, TagCountsEveryColourAndFindsTheOneHoldingEverybody) {
    EXPECT_EQ(ScoreBoardRows::TagCounts({0, 1, 1, 3, 1}), (std::vector<int>{1, 3, 0, 1}));
    EXPECT_EQ(ScoreBoardRows::TagWinner({1, 3, 0, 1}, 5), -1);
    EXPECT_EQ(ScoreBoardRows::TagWinner({0, 0, 6, 0}, 6), 2);
    // Colour 0 holds 0 of 0 members, so comparing count with roster size alone would name it the
    // winner.
    EXPECT_EQ(ScoreBoardRows::TagWinner({0, 0, 0, 0}, 0), -1) << "an empty roster has no winner";
}

TEST(BattleClockTest, WarnsOnceAtTenSecondsAndEndsOnceAtZero) {
    BattleClock clock;
    clock.Start(5.0, 2, 30);
    int warnings = 0;
    int ends = 0;
    double warnedAt = 0.0;
    double endedAt = 0.0;
    std::string first;
    // Runs 200 s at 60 frames a second, 50 s past the end, so a repeated warning or time-out would
    // be counted.
    for (int frame = 0; frame <= 200 * 60; ++frame) {
        const double now = 5.0 + frame / 60.0;
        const BattleClock::Tick tick = clock.Update(now);
        if (frame == 0)
            first = tick.text;
        if (tick.warning) {
            ++warnings;
            warnedAt = now - 5.0;
        }
        if (tick.timeOut) {
            ++ends;
            endedAt = now - 5.0;
            EXPECT_EQ(tick.text, "00:00");
        }
    }
    EXPECT_EQ(first, "02:30");
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ends, 1);
    // The text drops fractions: at 139 s exactly 11 s are left, and the next frame already reads
    // 0:10. The end comes a second before 150 s for the same reason.
    EXPECT_NEAR(warnedAt, 139.0, 1.0 / 30.0) << "when the time left first reads 0:10";
    EXPECT_NEAR(endedAt, 149.0, 1.0 / 30.0) << "when the time left first reads 0:00";
    EXPECT_FALSE(clock.running());

    // Started again, it counts again and may warn again.
    clock.Start(0.0, 0, 11);
    const BattleClock::Tick again = clock.Update(0.5);
    EXPECT_EQ(again.text, "00:10");
    EXPECT_TRUE(again.warning);
    EXPECT_FALSE(clock.Update(0.6).warning);
}

TEST(BattleClockTest, AStoppedClockSaysNothing) {
    BattleClock clock;
    clock.Start(0.0, 0, 20);
    clock.Stop();
    // 30 s is past the 20 s length, so a clock still running would report its time-out here.
    const BattleClock::Tick tick = clock.Update(30.0);
    EXPECT_FALSE(tick.timeOut);
    EXPECT_TRUE(tick.text.empty());
}

}  // namespace
