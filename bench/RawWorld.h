#pragma once
// RawWorld: a bare Box2D world holding copies of another world's bodies and fixtures (types, poses,
// velocities, damping, mass, sensors, sleep settings), filtered by the same layer matrix and with a
// contact listener that only counts, so a step of it is the cost of the physics alone. Characters can
// be steered as the game steers them, and kinematic bodies carried by a dynamic parent follow it.

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class PhysicsWorld2D;
class Rigidbody2D;
}  // namespace engine

namespace bench {

class RawWorld {
  public:
    explicit RawWorld(engine::PhysicsWorld2D& source);
    ~RawWorld();
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    /// The copy of `body`'s Box2D body, or null.
    b2Body* CopyOf(const engine::Rigidbody2D& body) const;
    /// Bodies that follow `parent` at a fixed offset (the weapons around a character).
    void Carry(b2Body& parent, b2Body& child);
    /// Moves the carried bodies with their parents, then steps once.
    void Step(float dt, int velocityIterations, int positionIterations);

    b2World& box2d() { return world_; }
    std::uint64_t contactEvents() const { return listener_.events; }

  private:
    struct Filter : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };
    struct Counter : b2ContactListener {
        void BeginContact(b2Contact*) override { ++events; }
        void EndContact(b2Contact*) override { ++events; }
        std::uint64_t events = 0;
    };
    struct Carried {
        b2Body* parent;
        b2Body* child;
        b2Vec2 localPosition;
        float localAngle;
    };

    b2World world_{b2Vec2(0.0f, 0.0f)};
    Filter filter_;
    Counter listener_;
    std::unordered_map<const b2Body*, b2Body*> copies_;
    std::vector<Carried> carried_;
};

}  // namespace bench
