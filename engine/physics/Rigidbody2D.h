#pragma once
// Rigidbody2D: puts its object under physics control. While enabled on an active object it owns a Box2D
// body placed at the object's transform; colliders on the object and its descendants (down to the next
// Rigidbody2D) join it. Moving the transform (or an ancestor) teleports the body, keeping its velocity;
// after each step a body that moved writes its position and 2D angle back to the transform (the
// transform's other rotation parts, such as a yaw flip, are kept). Settings made while the body does
// not exist are kept and applied when it is created. Angles and angular speeds are in degrees.
// As in Box2D, a contact needs at least one Dynamic body: kinematic and static colliders (triggers
// included) never touch each other.

#include "engine/core/Component.h"
#include "engine/physics/Pose2D.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
  public:
    explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic) : type_(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);

    glm::vec2 velocity() const;
    void SetVelocity(const glm::vec2& velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Linear damping: the fraction of speed lost per second, roughly.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Mass in kilograms, spread over the solid colliders (1 by default).
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Multiplies the world's gravity (0 by default: the arena is seen from above).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// False takes the body and its colliders out of the simulation (no contacts, no queries).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Lets the body sleep once it has rested a while (off by default). A sleeping body costs the
    /// step nothing and still meets bodies that are awake; two sleeping bodies do not notice each
    /// other, so anything that must see what is put on it while it rests keeps this off. Moving the
    /// transform, a velocity, a force or a shape change wakes it.
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool allowed);
    /// False while the body sleeps (or does not exist).
    bool isAwake() const;
    /// Wakes a sleeping body.
    void WakeUp();

    /// World position and angle (degrees) of the body, or of the transform when there is no body.
    glm::vec2 position() const;
    float rotation() const;

    /// Moves the body to `position` during the next step, sweeping through what lies between.
    void MovePosition(const glm::vec2& position);
    void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
    /// Applies the force (or impulse) at a world point, which may also spin the body.
    void AddForceAtPosition(const glm::vec2& force, const glm::vec2& point,
                            ForceMode2D mode = ForceMode2D::Force);

    /// Where the body is drawn this frame: between its places before and after the last step, by the
    /// frame's share of the next step (Time::FixedStepBlend), so motion stays smooth when frames and
    /// steps do not line up. A body moved by code since the step is drawn where it is.
    glm::vec2 InterpolatedPosition() const;

    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    /// True while the body exists in a world.
    bool inWorld() const { return body_ != nullptr; }

    /// The Rigidbody2D behind a Box2D body, or nullptr (a static collider's own body).
    static Rigidbody2D* FromBody(b2Body* body);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Collider2D;
    friend class PhysicsWorld2D;

    void CreateBody(PhysicsWorld2D& world);
    /// Removes the body; its colliders are detached and, when `rehome`, joined to what is above.
    void DestroyBody(bool rehome);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ApplyMass();
    void FollowTransform();
    bool NeedsWriteBack() const;
    void WriteBack();
    void BeginMove(float dt);
    void EndMove();
    void ForgetWorld();
    void NoteStepStart();
    void NoteStepEnd();

    RigidbodyType2D type_;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;  // degrees per second
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    float gravityScale_ = 0.0f;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    bool sleepingAllowed_ = false;

    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    std::size_t worldIndex_ = 0;
    Pose2D synced_;  // the pose last exchanged with the transform
    bool writeBackPending_ = false;
    bool hasMove_ = false;
    glm::vec2 moveTarget_{0.0f};
    glm::vec2 moveSavedVelocity_{0.0f};
    glm::vec2 stepStart_{0.0f};
    glm::vec2 stepEnd_{0.0f};
    bool stepped_ = false;
};

}  // namespace engine
