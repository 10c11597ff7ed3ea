/*
 * Answers Box2D's question whether two fixtures may touch, first from the layer matrix and then
 * from a set of ignored collider pairs that Physics2D::IgnoreCollision fills.
 */
#include "engine/physics/ContactFilter2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"

#include <algorithm>
#include <iterator>

namespace engine {

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = Collider2D::FromFixture(fixtureA);
    const Collider2D* b = Collider2D::FromFixture(fixtureB);
    // A fixture without a collider touches nothing.
    if (!a || !b)
        return false;
    if (!PhysicsLayers::Collides(a->filterLayer(), b->filterLayer()))
        return false;
    // With no ignored pairs, the key building and hashing are skipped.
    return ignored_.empty() || !IsIgnored(*a, *b);
}

// Smaller key first, so (a, b) and (b, a) name the same entry.
ContactFilter2D::Pair ContactFilter2D::MakePair(const Collider2D& a, const Collider2D& b) {
    const std::uint64_t ka = Key(a.Handle());
    const std::uint64_t kb = Key(b.Handle());
    return {std::min(ka, kb), std::max(ka, kb)};
}

void ContactFilter2D::SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore) {
    if (ignore) {
        ignored_.insert(MakePair(a, b));
    } else {
        ignored_.erase(MakePair(a, b));
    }
}

bool ContactFilter2D::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return ignored_.count(MakePair(a, b)) != 0;
}

void ContactFilter2D::Forget(const Collider2D& collider) {
    const std::uint64_t key = Key(collider.Handle());
    // The collider may be in either half of a pair, so the whole set is scanned.
    std::erase_if(ignored_, [key](const Pair& p) { return p.low == key || p.high == key; });
}

}  // namespace engine
