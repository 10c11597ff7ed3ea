#pragma once
// Collider2D: the shape of an object in the physics world (BoxCollider2D, CircleCollider2D). While
// enabled on an active object it joins the nearest Rigidbody2D on its object or an ancestor (placed by
// its transform relative to that body), or, with no body above it, a static body of its own. The
// transform's scale scales the shape; moving, scaling or reparenting the transform updates it.
// Disabling it (or deactivating its object) takes it out of the world, ending its contacts with exit
// messages. The object's layer and the layer matrix decide what it touches; a trigger reports overlaps
// (OnTriggerEnter2D/Exit2D) instead of colliding.

#include "engine/core/Component.h"
#include "engine/physics/Pose2D.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    /// Centre of the shape in the object's local space (scaled with it).
    glm::vec2 offset() const { return offset_; }
    void SetOffset(const glm::vec2& offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    /// The body this collider moves with, or nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// True while the collider takes part in the world (enabled, active, with a world).
    bool inWorld() const { return fixture_ != nullptr; }
    /// Whether the world point lies inside the shape (false when not in the world).
    bool OverlapPoint(const glm::vec2& point) const;

    /// The collider behind a Box2D fixture of ours.
    static Collider2D* FromFixture(b2Fixture* fixture);

  protected:
    /// Where the shape sits in its body's frame.
    struct ShapeFrame {
        glm::vec2 center{0.0f};
        float angle = 0.0f;
        glm::vec2 scale{1.0f};
        bool NearlyEquals(const ShapeFrame& o) const;
    };

    explicit Collider2D(const glm::vec2& offset) : offset_(offset) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual std::unique_ptr<b2Shape> CreateShape() const = 0;
    /// Writes the geometry, placed by `frame`, into a shape made by CreateShape.
    virtual void WriteShape(b2Shape& shape, const ShapeFrame& frame) const = 0;
    /// Subclasses call this after changing their size.
    void GeometryChanged();

    /// Smallest extent a shape keeps, so a zero scale cannot make a degenerate shape.
    static constexpr float kMinExtent = 0.0005f;

  private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    friend class ContactFilter2D;
    friend class AreaForce2D;
    friend class Physics2D;

    int filterLayer() const { return layer_; }
    Rigidbody2D* FindBody() const;
    Pose2D HostPose() const;
    ShapeFrame ComputeFrame(const Pose2D& host) const;
    void Attach(PhysicsWorld2D& world);
    /// Leaves the world; Box2D's end-contact reports are queued, not delivered.
    void Detach();
    void Rebuild();
    /// True when the shape was written anew.
    bool RefreshShape(bool force);
    /// Called by the world when this object's transform (or an ancestor's) changed.
    void FollowTransform();
    /// The object's layer changed: re-filter the fixture's contacts.
    void SyncLayer();
    /// Makes Box2D ask the contact filter again about this collider's pairs.
    void Refilter();
    /// Wakes the resting bodies under this collider: Box2D updates no contact between two bodies at
    /// rest, so an area placed or moved onto a sleeping pellet would never see it.
    void WakeOverlapping();

    glm::vec2 offset_{0.0f};
    bool isTrigger_ = false;
    PhysicsWorld2D* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;    // static body when no Rigidbody2D is above
    Rigidbody2D* body_ = nullptr;  // the Rigidbody2D joined, if any
    ShapeFrame frame_;
    // The shape Attach fills and Box2D copies into the fixture, kept so a re-attach makes none.
    // (Deleted out of line: b2Shape is incomplete here, and subclasses' destructors are inline.)
    struct ShapeDeleter {
        void operator()(b2Shape* shape) const;
    };
    std::unique_ptr<b2Shape, ShapeDeleter> shapeScratch_;
    int layer_ = 0;
    std::size_t worldIndex_ = 0;
};

}  // namespace engine
