/*
 * Turns scores, ranks and random draws into coins, orderings, teams and bot levels. The functions
 * keep no state between calls. Random values arrive as arguments, so equal input gives equal
 * output.
 */
#include "match/MatchRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace MatchRules {

int ScoreToCoin(int score) {
    // Widened before multiplying, so a large score cannot overflow. Score 60 gives p = 300 and 75
    // coins; score 100 gives p = 500, which fits neither range and yields 55.
    const long long p = 5LL * score;
    int divisor = 9;
    if (p > 0 && p < 500) {
        divisor = 4;
    } else if (p > 500 && p < 1500) {
        divisor = 7;
    }
    return static_cast<int>(p / divisor);
}

int RoundHalfEven(double x) {
    // Independent of the floating-point rounding mode.
    const double below = std::floor(x);
    const double rest = x - below;
    double rounded = below;
    // Comparing with != 0 also covers negative odd values: -2.5 has below -3, fmod gives -1, and
    // the result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    return static_cast<int>(rounded);
}

int FirstPlaceCoins(int coins) {
    return static_cast<int>(std::floor(coins * 1.25));
}

std::vector<int> RankByScore(const std::vector<int>& scores) {
    std::vector<int> order;
    RankByScore(scores, order);
    return order;
}

void RankByScore(const std::vector<int>& scores, std::vector<int>& order) {
    order.resize(scores.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable insertion sort: a roster is a few dozen at most, and std::stable_sort would take a
    // scratch buffer from the heap each time the board is refreshed.
    const auto score = [&scores](int i) { return scores[static_cast<std::size_t>(i)]; };
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int moving = order[i];
        std::size_t j = i;
        // The strict comparison stops at an equal score, which keeps ties in roster order: scores
        // 3, 7, 7 give 1, 2, 0.
        for (; j > 0 && score(order[j - 1]) < score(moving); --j)
            order[j] = order[j - 1];
        order[j] = moving;
    }
}

std::vector<bool> TeamIsRed(int count, float v) {
    const int half = count / 2;
    std::vector<bool> red;
    red.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        red.push_back((v > 0.5f) != (i < half));
    return red;
}

int BotDifficulty(int rank, int a, float r1, float r2) {
    // Rank 5, a = 0, r1 = 0.75 and r2 = 0.25 give 5 + 0.5 * 4 = 7.
    const double raw = std::floor(rank + a + (static_cast<double>(r1) - r2) * (9 - rank - a));
    return std::clamp(static_cast<int>(raw), 0, 9);
}

int DisplayedRank(int difficulty) {
    return std::clamp(difficulty, 1, 8);
}

}  // namespace MatchRules
