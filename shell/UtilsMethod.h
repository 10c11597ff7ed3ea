#pragma once
// UtilsMethod: the random helpers the game's flows rely on for their numbers.

#include "engine/core/Random.h"

#include <vector>

class UtilsMethod {
  public:
    /// True when `weightWithTrue` >= a uniform integer in [1, 100) from a freshly seeded generator:
    /// 99 or more is always true, 0 or less never.
    static bool GetRandomBoolWitWeigth(int weightWithTrue);

    /// floor(min + |r1 - r2| * (max - min + 1)) with r1, r2 uniform in [0, 1]: `min` is the most likely
    /// result and values grow rarer towards `max`. Works with min > max too (then it falls from min).
    static int GetPeakFallRandom(int max, int min);
};

/// A uniformly chosen element; nullptr for an empty array.
template <typename T>
T* GetRandomObject(std::vector<T>& arr) {
    if (arr.empty())
        return nullptr;
    return &arr[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(arr.size())))];
}

/// Day-based frequency: walking from the last (key, value) entry to the first, the value of the first
/// entry whose key <= totalDay; 0 for an empty table or when every key is above totalDay.
template <typename Entry>
int GetFrequency(const std::vector<Entry>& frequency, int totalDay) {
    for (auto it = frequency.rbegin(); it != frequency.rend(); ++it) {
        if (it->key <= totalDay)
            return it->value;
    }
    return 0;
}
