#pragma once
// ContactFilter2D: decides whether two fixtures may touch: their objects' layers must collide in the
// layer matrix and the pair of colliders must not be ignored. Ignored pairs are kept by collider handle,
// so they survive a collider being disabled and re-enabled, and are forgotten when one is destroyed.

#include "engine/core/Object.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace engine {

class Collider2D;

class ContactFilter2D : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    void SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
    /// Drops every ignored pair that involves `collider`.
    void Forget(const Collider2D& collider);

  private:
    struct Pair {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool operator==(const Pair&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const Pair& p) const {
            return std::hash<std::uint64_t>{}(p.low * 0x9E3779B97F4A7C15ull ^ p.high);
        }
    };
    static std::uint64_t Key(HandleId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
    static Pair MakePair(const Collider2D& a, const Collider2D& b);

    std::unordered_set<Pair, PairHash> ignored_;
};

}  // namespace engine
