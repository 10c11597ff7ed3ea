#pragma once
// RankCounts: changes to a leaderboard's prefix counts, the PostgreSQL store's maintained rank. Each
// non-negative 64-bit key (a best score, or a first-appearance order) is counted under its prefixes
// of every length in whole bytes: level l holds key >> 8l. How many keys lie above a key is then the
// sum, at each level, of the counts of the at most 255 greater prefixes that share its next-shorter
// prefix: a few hundred rows read however many players there are. This gathers the +1 and -1 changes
// of one write as the arrays the store's statement takes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "service/PgConnection.h"

namespace service {

class RankCounts {
  public:
    // What a count is of, per game and leaderboard (appearances: per game, leaderboard "").
    static constexpr int kBests = 0;              // best scores
    static constexpr int kAppearances = 1;        // first-appearance orders of the game's players
    static constexpr int kScoredAppearances = 2;  // first-appearance orders of the scored ones
    static constexpr int kLevels = 8;

    /// Counts `key` (not negative) `delta` times more under each of its prefixes.
    void Add(int kind, std::int64_t key, int delta);
    bool Empty() const { return kinds_.empty(); }
    /// kind, level, prefix and delta as PostgreSQL array literals.
    std::array<PgParam, 4> Arrays() const;

  private:
    std::vector<int> kinds_;
    std::vector<int> levels_;
    std::vector<std::int64_t> prefixes_;
    std::vector<int> deltas_;
};

}  // namespace service
