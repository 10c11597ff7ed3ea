/*
 * Produces repeatable random numbers from a seed that SplitMix spreads over four words of state.
 * Every draw comes down to one NextUInt step, and the static Random functions share one stream
 * with a fixed first seed, so a run without InitState repeats the same sequence.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

RandomStream& Global() {
    static RandomStream stream(0x5EEDu);
    return stream;
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
    std::uint64_t x = seed;
    // x advances between the two calls and the mixing is one-to-one, so a and b differ. The state
    // thus cannot start as all zeros, from which NextUInt would return 0 forever.
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomStream::NextUInt() {
    // Result and t both need the old s_[1], so they are taken before the state changes.
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing and leaves the sequence where it was.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 bits onto the span without modulo bias worth measuring at game sizes.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    // Range(10, 16) has span 6: a draw of 0x80000000 gives 3, so 13; the highest draw gives 5, so
    // 15.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float RandomStream::Value() {
    // 24 bits over [0, 2^24 - 1] divided by 2^24 - 1 covers both ends exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::InitState(std::uint64_t seed) {
    Global() = RandomStream(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Global().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Global().Range(minInclusive, maxInclusive);
}
float Random::value() {
    return Global().Value();
}
std::uint32_t Random::NextUInt() {
    return Global().NextUInt();
}

}  // namespace engine
