#pragma once
// AreaForce2D: a wind or flow area. Put it on an object with trigger colliders; before each step every
// dynamic, simulated body touching one of those triggers (once per body, whatever the number of its
// colliders inside) is pushed with `forceMagnitude` newtons along `forceAngle` degrees, measured in
// world space or, without `useGlobalAngle`, relative to the object's own 2D angle. `drag` and
// `angularDrag` slow the bodies inside like extra damping. Only colliders whose layer is in
// `colliderMask` are affected.

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;

namespace engine {

class PhysicsWorld2D;

class AreaForce2D : public Component {
  public:
    ~AreaForce2D() override;

    float forceAngle = 0.0f;  // degrees, counter-clockwise from +x
    float forceMagnitude = 0.0f;
    bool useGlobalAngle = false;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    std::uint32_t colliderMask = LayerMask::kEverything;

    /// The world direction the force pushes in now.
    glm::vec2 ForceDirection() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld2D;

    void Apply(float dt);

    PhysicsWorld2D* world_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::vector<b2Body*> pushed_;  // bodies pushed this step, kept between steps
};

}  // namespace engine
