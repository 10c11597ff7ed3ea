#pragma once
// AdUtilites: the weighted pick behind every ad-network choice. Weights are summed in 64 bits and a
// negative weight counts as 0, so no server value can overflow the sum or pull the pick out of range.

#include "ads/DPPolymer.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Zanth {

class AdUtilites {
  public:
    /// An index of `flows` drawn with chances proportional to the weights; 0 when no weight is
    /// positive (or the list is empty).
    static int GetIdxByWeigthForList(const std::vector<OwnAd::Flow>& flows);
    /// Restarts the ads' generator from `seed` (the first use otherwise seeds it from the run's). The
    /// ads keep a generator of their own: their draws come when answers arrive, and must not shift
    /// the match's draws of a seeded run.
    static void Seed(std::uint64_t seed);
    /// A number of the ads' generator.
    static std::uint64_t Draw();

  private:
    static std::mt19937_64& Generator();
};

}  // namespace Zanth
