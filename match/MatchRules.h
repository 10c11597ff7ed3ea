#pragma once
// MatchRules: the match controller's number rules, kept free of scene objects so they can be checked
// on their own: coins from score, team and tag colour assignment, bot difficulty and rank, rejoins.

#include <string>
#include <vector>

namespace MatchRules {

/// Coins for a final score: p = 5 * score, divided by 4 when 0 < p < 500, by 7 when 500 < p < 1500,
/// else by 9, with the fraction dropped.
int ScoreToCoin(int score);

/// Rounds to the nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4), as
/// every share of a score is rounded in a match.
int RoundHalfEven(double x);

/// The first-place bonus: floor(coins * 1.25).
int FirstPlaceCoins(int coins);

/// Order of the roster by score, highest first; ties keep roster order.
std::vector<int> RankByScore(const std::vector<int>& scores);
/// The same order written into `order` (its storage reused: a board refreshed all match long).
void RankByScore(const std::vector<int>& scores, std::vector<int>& order);

/// Team of each roster index for a coin flip `v` in [0, 1]: the first floor(count / 2) characters
/// form one team; `true` means Red. Red when (v > 0.5) differs from (index < half).
std::vector<bool> TeamIsRed(int count, float v);

/// Tag colours for `count` characters with `colorCount` colours in play (of 4): each character draws
/// one of the colours still open; a colour closes once it holds floor(count / colorCount). When none
/// is open the character gets colour 0 and `errors` receives "<drawn index> - <colours left>".
/// `draw(n)` returns a uniform integer in [0, n).
template <typename Draw>
std::vector<int> TagColors(int count, int colorCount, Draw draw, std::vector<std::string>& errors) {
    const int cap = colorCount > 0 ? count / colorCount : 0;
    std::vector<int> open{0, 1, 2, 3};
    std::vector<int> tally(4, 0);
    std::vector<int> result;
    for (int i = 0; i < count; ++i) {
        const int index = draw(static_cast<int>(open.size()));
        if (open.empty()) {
            result.push_back(0);
            errors.push_back(std::to_string(index) + " - " + std::to_string(open.size()));
            continue;
        }
        const int color = open[static_cast<std::size_t>(index)];
        result.push_back(color);
        if (++tally[static_cast<std::size_t>(color)] >= cap)
            open.erase(open.begin() + index);
    }
    return result;
}

/// Bot difficulty from the player's rank: floor(rank + a + (r1 - r2) * (9 - rank - a)) clamped to
/// 0..9, with a in {-1, 0, 1} and r1, r2 in [0, 1].
int BotDifficulty(int rank, int a, float r1, float r2);

/// The rank a bot shows for its difficulty: clamped to 1..8.
int DisplayedRank(int difficulty);

}  // namespace MatchRules
