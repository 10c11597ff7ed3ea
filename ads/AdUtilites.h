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
    /// Restarts the pick's generator from `seed` (the first pick otherwise seeds it from the run's).
    static void Seed(std::uint64_t seed);

  private:
    static std::mt19937_64& Generator();
};

}  // namespace Zanth
