#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kFrameTolerance = 1e-5f;
constexpr float kDefaultFriction = 0.4f;

bool Near(float a, float b) {
    return std::abs(a - b) <= kFrameTolerance;
}

}  // namespace

bool Collider2D::ShapeFrame::NearlyEquals(const ShapeFrame& o) const {
    return Near(center.x, o.center.x) && Near(center.y, o.center.y) && Near(angle, o.angle) &&
           Near(scale.x, o.scale.x) && Near(scale.y, o.scale.y);
}

void Collider2D::ShapeDeleter::operator()(b2Shape* shape) const {
    std::default_delete<b2Shape>()(shape);
}

Collider2D::~Collider2D() {
    if (fixture_)
        Detach();
}

Collider2D* Collider2D::FromFixture(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer) : nullptr;
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    offset_ = offset;
    RefreshShape(true);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    // Sensor-ness and density change together; a fresh fixture keeps enter/exit kinds consistent.
    if (fixture_)
        Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return fixture_ ? body_ : FindBody();
}

bool Collider2D::OverlapPoint(const glm::vec2& point) const {
    return fixture_ && fixture_->TestPoint(b2Vec2(point.x, point.y));
}

void Collider2D::OnEnable() {
    if (fixture_)
        return;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Of(scene()))
        Attach(*world);
}

void Collider2D::OnDisable() {
    PhysicsWorld2D* world = world_;
    if (!world)
        return;
    Detach();
    world->DeliverOutsideStep();
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Of(scene()))
        world->filter().Forget(*this);
}

void Collider2D::GeometryChanged() {
    RefreshShape(true);
}

Rigidbody2D* Collider2D::FindBody() const {
    // Walks the raw component lists: a body waiting to be destroyed still holds its colliders.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* body = ComponentCast<Rigidbody2D>(c.get());
            if (body && body->body_)
                return body;
        }
    }
    return nullptr;
}

Pose2D Collider2D::HostPose() const {
    return Pose2D::Of(body_ ? body_->transform() : transform());
}

Collider2D::ShapeFrame Collider2D::ComputeFrame(const Pose2D& host) const {
    const Transform& t = transform();
    const glm::vec3 world = t.TransformPoint(glm::vec3(offset_, 0.0f));
    const glm::vec3 scale = t.lossyScale();
    ShapeFrame frame;
    frame.center = Pose2D::Rotate(glm::vec2(world) - host.position, -host.angle);
    frame.angle = Pose2D::AngleOf(t.rotation()) - host.angle;
    frame.scale = {std::abs(scale.x), std::abs(scale.y)};
    if (!Pose2D::IsFinite(frame.center) || !std::isfinite(frame.angle) || !Pose2D::IsFinite(frame.scale)) {
        Log::Warning("physics: the collider of \"{}\" has a non-finite placement; its shape stays",
                     gameObject().name());
        return frame_;
    }
    return frame;
}

void Collider2D::Attach(PhysicsWorld2D& world) {
    world_ = &world;
    body_ = FindBody();
    b2Body* host = nullptr;
    if (body_) {
        host = body_->body_;
    } else {
        Pose2D pose = Pose2D::Of(transform());
        if (!pose.IsFinite())
            pose = {};
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.position.x, pose.position.y);
        def.angle = pose.angle;
        ownBody_ = world.box2d().CreateBody(&def);
        host = ownBody_;
    }
    layer_ = gameObject().layer();
    frame_ = ComputeFrame(HostPose());
    if (!shapeScratch_)
        shapeScratch_.reset(CreateShape().release());
    WriteShape(*shapeScratch_, frame_);
    b2FixtureDef def;
    def.shape = shapeScratch_.get();
    def.isSensor = isTrigger_;
    def.density = isTrigger_ ? 0.0f : 1.0f;  // density only spreads the body's mass over its solid shapes
    def.friction = kDefaultFriction;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixture_ = host->CreateFixture(&def);
    host->SetAwake(true);
    WakeOverlapping();
    if (body_)
        body_->AddCollider(*this);
    world.Register(*this);
    world.WatchTransform(gameObject());
}

void Collider2D::Detach() {
    if (!fixture_)
        return;
    PhysicsWorld2D* world = world_;
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (ownBody_) {
        world->box2d().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (body_) {
        body_->RemoveCollider(*this);
        body_ = nullptr;
    }
    world->Unregister(*this);
}

void Collider2D::Rebuild() {
    PhysicsWorld2D* world = world_;
    if (!world)
        return;
    Detach();
    if (isActiveAndEnabled())
        Attach(*world);
    world->DeliverOutsideStep();
}

bool Collider2D::RefreshShape(bool force) {
    if (!fixture_)
        return false;
    const ShapeFrame frame = ComputeFrame(HostPose());
    if (!force && frame.NearlyEquals(frame_))
        return false;
    frame_ = frame;
    WriteShape(*fixture_->GetShape(), frame_);
    // Re-setting the pose makes Box2D recompute the fixture's broad-phase bounds from the new shape.
    b2Body* host = fixture_->GetBody();
    host->SetTransform(host->GetPosition(), host->GetAngle());
    host->SetAwake(true);  // a sleeping body would not notice what the new shape touches
    if (body_)
        body_->ApplyMass();
    return true;
}

void Collider2D::FollowTransform() {
    if (!fixture_)
        return;
    // The body this shape rides on is writing its step back: the whole subtree moves with it, so the
    // shape's place on the body stays as it was (a body moved by code is not pending).
    if (body_ && body_->writeBackPending_ && !ownBody_)
        return;
    if (FindBody() != body_) {
        // Reparented under another body (or away from one).
        PhysicsWorld2D* world = world_;
        Detach();
        Attach(*world);
        return;
    }
    bool changed = false;
    if (ownBody_) {
        const Pose2D pose = Pose2D::Of(transform());
        const Pose2D current{{ownBody_->GetPosition().x, ownBody_->GetPosition().y}, ownBody_->GetAngle()};
        if (!pose.NearlyEquals(current) && pose.IsFinite()) {
            ownBody_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
            changed = true;
        }
    }
    changed = RefreshShape(false) || changed;
    // A static shape never updates its contacts with sleeping bodies: wake what it now lies on. A
    // moving host is awake, and Box2D updates every contact of an awake moving body.
    if (changed && fixture_->GetBody()->GetType() == b2_staticBody)
        WakeOverlapping();
}

void Collider2D::WakeOverlapping() {
    if (!fixture_ || !world_)
        return;
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            b2Body* body = fixture->GetBody();
            if (body->GetType() == b2_dynamicBody && !body->IsAwake())
                body->SetAwake(true);
            return true;
        }
    } waker;
    // A body out of the simulation has no broad-phase boxes: compute the shape's box instead.
    if (!fixture_->GetBody()->IsEnabled())
        return;
    const b2Shape* shape = fixture_->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB box;
        shape->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), child);
        world_->box2d().QueryAABB(&waker, box);
    }
}

void Collider2D::SyncLayer() {
    layer_ = gameObject().layer();
    Refilter();
}

void Collider2D::Refilter() {
    if (fixture_)
        fixture_->Refilter();
}

}  // namespace engine
