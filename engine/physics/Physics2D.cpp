/*
 * Answers overlap queries in two stages and forwards the ignore settings. A query first collects
 * fixtures by bounding box through BoundsQuery, then filters them by layer mask and tests the
 * exact shape. The overloads without a world argument look up the current world and return an
 * empty result when there is none. Pair settings go to the filter of the world that the first
 * collider's scene belongs to, while layer settings go to the global PhysicsLayers table.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {
namespace {

/// Collects the fixtures whose bounds overlap a box, then lets the caller test the exact shapes. The
/// list is one kept buffer (queries never nest: no game code runs while one is collected or tested).
class BoundsQuery : public b2QueryCallback {
  public:
    // Clears the buffer that the instances share, so creating a second query discards the list of
    // the first.
    BoundsQuery() : fixtures(Buffer()) { fixtures.clear(); }
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        // True tells Box2D to go on; false would end the query at this fixture.
        return true;
    }
    std::vector<b2Fixture*>& fixtures;

  private:
    static std::vector<b2Fixture*>& Buffer() {
        static std::vector<b2Fixture*> buffer;
        return buffer;
    }
};

// Sets `collider` even when the mask rejects it, so callers may use it only after a true result.
bool InMask(b2Fixture* fixture, std::uint32_t mask, Collider2D*& collider) {
    collider = Collider2D::FromFixture(fixture);
    return collider && LayerMask::Contains(mask, collider->gameObject().layer());
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(PhysicsWorld2D& world, const glm::vec2& point,
                                                     float radius, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapCircleNonAlloc(world, point, radius, out, layerMask);
    return out;
}

std::size_t Physics2D::OverlapCircleNonAlloc(PhysicsWorld2D& world, const glm::vec2& point, float radius,
                                             std::vector<Collider2D*>& results, std::uint32_t layerMask) {
    std::vector<Collider2D*>& out = results;
    out.clear();
    b2CircleShape circle;
    circle.m_p.Set(point.x, point.y);
    // A negative radius is treated as 0, which keeps the lower bound of the box from exceeding the
    // upper one.
    circle.m_radius = std::max(0.0f, radius);
    b2AABB box;
    // Point (2, 3) with radius 1 gives the box from (1, 2) to (3, 4). Its corners lie outside the
    // circle, so the exact test below is still needed.
    box.lowerBound.Set(point.x - circle.m_radius, point.y - circle.m_radius);
    box.upperBound.Set(point.x + circle.m_radius, point.y + circle.m_radius);
    BoundsQuery query;
    world.box2d().QueryAABB(&query, box);
    // The circle's centre is already in world coordinates, so its transform must change nothing;
    // the fixture's shape is local to its body and needs the body's transform.
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* fixture : query.fixtures) {
        Collider2D* collider = nullptr;
        if (!InMask(fixture, layerMask, collider))
            continue;
        if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform())) {
            out.push_back(collider);
        }
    }
    return out.size();
}

Collider2D* Physics2D::OverlapPoint(PhysicsWorld2D& world, const glm::vec2& point, std::uint32_t layerMask) {
    const b2Vec2 p(point.x, point.y);
    // A box of zero size still overlaps the bounds that contain the point.
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    BoundsQuery query;
    world.box2d().QueryAABB(&query, box);
    for (b2Fixture* fixture : query.fixtures) {
        Collider2D* collider = nullptr;
        // The first match wins; where several colliders contain the point, the broad phase decides
        // which one that is.
        if (InMask(fixture, layerMask, collider) && fixture->TestPoint(p))
            return collider;
    }
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const glm::vec2& point, float radius,
                                                     std::uint32_t layerMask) {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    return world ? OverlapCircleAll(*world, point, radius, layerMask) : std::vector<Collider2D*>{};
}

std::size_t Physics2D::OverlapCircleNonAlloc(const glm::vec2& point, float radius,
                                             std::vector<Collider2D*>& results, std::uint32_t layerMask) {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (!world) {
        // Cleared here as well, so a kept vector does not show the hits of an earlier query.
        results.clear();
        return 0;
    }
    return OverlapCircleNonAlloc(*world, point, radius, results, layerMask);
}

Collider2D* Physics2D::OverlapPoint(const glm::vec2& point, std::uint32_t layerMask) {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    return world ? OverlapPoint(*world, point, layerMask) : nullptr;
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    PhysicsWorld2D* world = PhysicsWorld2D::Of(a.scene());
    if (!world) {
        Log::Warning("IgnoreCollision between \"{}\" and \"{}\" has no physics world; ignored",
                     a.gameObject().name(), b.gameObject().name());
        return;
    }
    // The setting must be stored before the refilter calls. Box2D does not consult the filter
    // again for an existing contact unless it is flagged for filtering.
    world->filter().SetIgnored(a, b, ignore);
    a.Refilter();
    b.Refilter();
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    const PhysicsWorld2D* world = PhysicsWorld2D::Of(a.scene());
    // Without a physics world nothing counts as ignored.
    return world && world->filter().IsIgnored(a, b);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The matrix stores which layers collide, so the flag is inverted here and in the getter. An
    // index out of range never collides and is therefore reported as ignored.
    PhysicsLayers::SetCollides(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsLayers::Collides(layerA, layerB);
}

}  // namespace engine
