#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/AreaForce2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

std::vector<PhysicsWorld2D*>& Worlds() {
    static std::vector<PhysicsWorld2D*> worlds;
    return worlds;
}

int BodyDepth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        ++depth;
    return depth;
}

}  // namespace

template <typename T>
void PhysicsWorld2D::AddIndexed(std::vector<T*>& list, T& item) {
    item.worldIndex_ = list.size();
    list.push_back(&item);
}

template <typename T>
void PhysicsWorld2D::RemoveIndexed(std::vector<T*>& list, T& item) {
    const std::size_t i = item.worldIndex_;
    if (i >= list.size() || list[i] != &item)
        return;
    list[i] = list.back();
    list[i]->worldIndex_ = i;
    list.pop_back();
}

PhysicsWorld2D::PhysicsWorld2D(Scene& scene, FrameLoop* loop)
    : scene_(scene),
      loop_(loop),
      listener_(std::make_unique<ContactListener2D>(dispatcher_)),
      filter_(std::make_unique<ContactFilter2D>()),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    // Bodies sleep only where they opt in (Rigidbody2D::SetSleepingAllowed): two sleeping bodies skip
    // their contact updates, so whatever must notice a thing put on it while resting stays awake.
    world_->SetAllowSleeping(true);
    layerVersion_ = PhysicsLayers::Version();
    Worlds().push_back(this);
    if (loop_)
        loop_->AddSystem(*this);
    Adopt();
}

PhysicsWorld2D::~PhysicsWorld2D() {
    if (loop_)
        loop_->RemoveSystem(*this);
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // Box2D frees everything with the world; the components only need to forget their handles.
    for (Rigidbody2D* body : bodies_) {
        body->transform().SetOnChanged(nullptr);
        body->ForgetWorld();
    }
    for (Collider2D* collider : colliders_) {
        collider->transform().SetOnChanged(nullptr);
        collider->fixture_ = nullptr;
        collider->ownBody_ = nullptr;
        collider->body_ = nullptr;
        collider->world_ = nullptr;
    }
    for (AreaForce2D* area : areas_)
        area->world_ = nullptr;
    dispatcher_.Clear();
}

PhysicsWorld2D* PhysicsWorld2D::Of(const Scene& scene) {
    for (PhysicsWorld2D* w : Worlds()) {
        if (&w->scene_ == &scene)
            return w;
    }
    return nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Current() {
    return Worlds().empty() ? nullptr : Worlds().back();
}

glm::vec2 PhysicsWorld2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(const glm::vec2& gravity) {
    world_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld2D::Adopt() {
    // Bodies first, so colliders join them directly instead of passing through static bodies.
    for (Rigidbody2D* body : scene_.FindObjectsOfType<Rigidbody2D>()) {
        if (!body->body_ && body->isActiveAndEnabled())
            body->CreateBody(*this);
    }
    for (Collider2D* collider : scene_.FindObjectsOfType<Collider2D>()) {
        if (!collider->fixture_ && collider->isActiveAndEnabled())
            collider->Attach(*this);
    }
    for (AreaForce2D* area : scene_.FindObjectsOfType<AreaForce2D>()) {
        if (!area->world_ && area->isActiveAndEnabled())
            Register(*area);
    }
}

void PhysicsWorld2D::OnFixedStep() {
    holdDelivery_ = true;
    SyncLayers();
    const float dt = Time::FixedDeltaTime();
    // Bodies given a target take it in the bodies' order, as a pass over all of them would.
    std::sort(moving_.begin(), moving_.end(),
              [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->worldIndex_ < b->worldIndex_; });
    for (Rigidbody2D* body : moving_)
        body->BeginMove(dt);
    for (AreaForce2D* area : areas_)
        area->Apply(dt);
    world_->Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* body : moving_)
        body->EndMove();
    moving_.clear();
    // One pass after the step: note where each body ended and list the ones whose pose must go back
    // to their transforms.
    moved_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* body = bodies_[i];
        if (!body->NoteStepEnd())
            continue;
        body->writeBackPending_ = true;
        moved_.push_back({BodyDepth(body->gameObject()), static_cast<std::uint32_t>(i), body});
    }
    WriteBack();
}

void PhysicsWorld2D::OnRender() {
    // Moving bodies are drawn between their last two steps; the offset moves only the drawing.
    for (Rigidbody2D* body : bodies_) {
        if (body->type_ == RigidbodyType2D::Static)
            continue;
        // A body drawn where it is whose last step started where it ended stays there (a move by code
        // counts as a still step), without a look at its transform or its Box2D body.
        if (!body->offsetShown_ && body->stepStart_ == body->stepEnd_)
            continue;
        const glm::vec2 offset = body->InterpolatedPosition() - body->position();
        body->transform().SetRenderOffset(offset);
        body->offsetShown_ = offset != glm::vec2(0.0f);
    }
}

void PhysicsWorld2D::OnAfterFixedStep() {
    holdDelivery_ = false;
    dispatcher_.Deliver();
}

void PhysicsWorld2D::DeliverOutsideStep() {
    if (!holdDelivery_)
        dispatcher_.Deliver();
}

void PhysicsWorld2D::SyncLayers() {
    const std::uint64_t version = PhysicsLayers::Version();
    const bool matrixChanged = version != layerVersion_;
    layerVersion_ = version;
    for (Collider2D* collider : colliders_) {
        if (matrixChanged || collider->gameObject().layer() != collider->layer_)
            collider->SyncLayer();
    }
}

void PhysicsWorld2D::WriteBack() {
    // Parents first: a child's world pose is then written against its parent's new pose, and the
    // pending flag keeps the parent's move from dragging the child's body along. Equal depths keep
    // the bodies' order (a plain sort on both keys: no scratch allocation as a stable sort makes).
    std::sort(moved_.begin(), moved_.end(), [](const MovedBody& a, const MovedBody& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    for (const MovedBody& entry : moved_)
        entry.body->WriteBack();
}

void PhysicsWorld2D::Register(Rigidbody2D& body) {
    AddIndexed(bodies_, body);
}

void PhysicsWorld2D::Unregister(Rigidbody2D& body) {
    RemoveIndexed(bodies_, body);
    std::erase(moving_, &body);  // short: the bodies given a target this step
    body.world_ = nullptr;
}

void PhysicsWorld2D::NoteMove(Rigidbody2D& body) {
    moving_.push_back(&body);
}

void PhysicsWorld2D::Register(Collider2D& collider) {
    AddIndexed(colliders_, collider);
}

void PhysicsWorld2D::Unregister(Collider2D& collider) {
    RemoveIndexed(colliders_, collider);
    collider.world_ = nullptr;
}

void PhysicsWorld2D::Register(AreaForce2D& area) {
    area.world_ = this;
    AddIndexed(areas_, area);
}

void PhysicsWorld2D::Unregister(AreaForce2D& area) {
    RemoveIndexed(areas_, area);
    area.world_ = nullptr;
}

void PhysicsWorld2D::WatchTransform(GameObject& object) {
    // The hook finds the world and the components at call time, so it stays harmless once the object
    // has no physics left or the world is gone; it is never replaced while it may be running.
    if (object.transform().hasOnChanged())
        return;
    object.transform().SetOnChanged([&object] {
        if (PhysicsWorld2D* world = PhysicsWorld2D::Of(object.scene()))
            world->OnTransformChanged(object);
    });
}

void PhysicsWorld2D::OnTransformChanged(GameObject& object) {
    // Bodies first: colliders on this object place themselves relative to their body's transform.
    for (const auto& c : object.components()) {
        if (auto* body = ComponentCast<Rigidbody2D>(c.get()))
            body->FollowTransform();
    }
    for (const auto& c : object.components()) {
        if (auto* collider = ComponentCast<Collider2D>(c.get()))
            collider->FollowTransform();
    }
    DeliverOutsideStep();
}

}  // namespace engine
