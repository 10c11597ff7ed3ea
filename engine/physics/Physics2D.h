#pragma once
// Physics2D: queries and pair settings over the current physics world (PhysicsWorld2D::Current()).
// Queries see colliders that are in the world and simulated, triggers included, and test the exact
// shapes (a polygon carries Box2D's 1 cm skin). With no world they return nothing.

#include "engine/physics/LayerMask.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class PhysicsWorld2D;

class Physics2D {
  public:
    /// Every collider on a layer in `layerMask` that overlaps the circle, in broad-phase order.
    static std::vector<Collider2D*> OverlapCircleAll(const glm::vec2& point, float radius,
                                                     std::uint32_t layerMask = LayerMask::kEverything);
    /// The same colliders written into `results` (cleared first; its capacity is kept, so a caller
    /// that keeps the vector allocates nothing once it has grown). Returns their count.
    static std::size_t OverlapCircleNonAlloc(const glm::vec2& point, float radius,
                                             std::vector<Collider2D*>& results,
                                             std::uint32_t layerMask = LayerMask::kEverything);
    /// A collider on a layer in `layerMask` containing the point, or nullptr.
    static Collider2D* OverlapPoint(const glm::vec2& point, std::uint32_t layerMask = LayerMask::kEverything);

    /// Stops (or, with false, allows again) contacts between two colliders; a touching pair ends with
    /// exit messages after the next step. The setting lasts until one of them is destroyed.
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
    /// Layer matrix shortcuts (see PhysicsLayers).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The same queries on a given world.
    static std::vector<Collider2D*> OverlapCircleAll(PhysicsWorld2D& world, const glm::vec2& point,
                                                     float radius, std::uint32_t layerMask);
    static std::size_t OverlapCircleNonAlloc(PhysicsWorld2D& world, const glm::vec2& point, float radius,
                                             std::vector<Collider2D*>& results, std::uint32_t layerMask);
    static Collider2D* OverlapPoint(PhysicsWorld2D& world, const glm::vec2& point, std::uint32_t layerMask);
};

}  // namespace engine
