#pragma once
// Random: the one seeded generator game code draws from (xoshiro128**, the same sequence on every
// platform for a given seed). Identities (GUIDs) come from the operating system instead.

#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Raw 32 random bits.
    static std::uint32_t NextUInt();
};

/// A generator of its own, for code that must draw from a freshly seeded source.
class RandomStream {
  public:
    explicit RandomStream(std::uint64_t seed);
    std::uint32_t NextUInt();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();

  private:
    std::uint32_t s_[4];
};

}  // namespace engine
