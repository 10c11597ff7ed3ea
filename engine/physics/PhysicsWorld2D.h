#pragma once
// PhysicsWorld2D: the Box2D world of one scene (one unit = one metre, no gravity unless set). It is a
// frame system: add it to the scene's frame loop, or pass the loop to the constructor, which adds it and
// removes it again on destruction (then the loop must outlive the world; do not also add it yourself). Each
// fixed step it applies area forces and MovePosition targets, steps Box2D by Time::FixedDeltaTime() and
// writes moved bodies back to their transforms; the contact messages of the step are delivered after it
// (OnAfterFixedStep), so handlers may change the world. Exits caused by disabling or removing colliders and
// bodies between steps are delivered right away.
//
// Components reach it through PhysicsWorld2D::Of(scene); those enabled before the world existed join
// it when it is created. Destroy the world before its scene is torn down: a world that outlives the
// scene's teardown still delivers the exit messages it causes.

#include "engine/core/FrameLoop.h"
#include "engine/physics/ContactDispatcher2D.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// Box2D stays behind the engine's physics: its types appear here by name only.
class b2World;

namespace engine {

class AreaForce2D;
class Collider2D;
class ContactFilter2D;
class ContactListener2D;
class GameObject;
class Rigidbody2D;
class Scene;

class PhysicsWorld2D : public IFrameSystem {
  public:
    explicit PhysicsWorld2D(Scene& scene, FrameLoop* loop = nullptr);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    /// The world of `scene`, or nullptr.
    static PhysicsWorld2D* Of(const Scene& scene);
    /// The world most recently created and still alive, or nullptr.
    static PhysicsWorld2D* Current();

    Scene& scene() const { return scene_; }
    glm::vec2 gravity() const;
    void SetGravity(const glm::vec2& gravity);

    int velocityIterations = 8;
    int positionIterations = 3;

    void OnFixedStep() override;
    void OnRender() override;
    void OnAfterFixedStep() override;

    b2World& box2d() { return *world_; }
    const b2World& box2d() const { return *world_; }
    ContactFilter2D& filter() { return *filter_; }
    const ContactFilter2D& filter() const { return *filter_; }

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

  private:
    friend class AreaForce2D;
    friend class Collider2D;
    friend class Rigidbody2D;

    template <typename T>
    static void AddIndexed(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveIndexed(std::vector<T*>& list, T& item);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(AreaForce2D& area);
    void Unregister(AreaForce2D& area);

    void WatchTransform(GameObject& object);
    void OnTransformChanged(GameObject& object);
    /// Delivers queued messages unless a step's messages are being held for OnAfterFixedStep.
    void DeliverOutsideStep();

    /// `body` was given a move target for the next step.
    void NoteMove(Rigidbody2D& body);
    void Adopt();
    void SyncLayers();
    /// Writes back the bodies listed in moved_, parents first.
    void WriteBack();

    struct MovedBody {
        int depth = 0;
        std::uint32_t index = 0;
        Rigidbody2D* body = nullptr;
    };

    Scene& scene_;
    FrameLoop* loop_;
    ContactDispatcher2D dispatcher_;
    std::unique_ptr<ContactListener2D> listener_;
    std::unique_ptr<ContactFilter2D> filter_;
    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<AreaForce2D*> areas_;
    std::vector<MovedBody> moved_;      // write-back scratch, kept between steps
    std::vector<Rigidbody2D*> moving_;  // bodies with a MovePosition target for the next step
    std::uint64_t layerVersion_ = 0;
    bool holdDelivery_ = false;  // from a step until its messages are delivered
};

}  // namespace engine
