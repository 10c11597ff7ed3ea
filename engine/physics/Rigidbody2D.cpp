#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinMass = 0.0001f;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

b2Vec2 ToBox2D(const glm::vec2& v) {
    return {v.x, v.y};
}

/// Box2D has no defence against NaN or infinity (a normalised zero vector, say): keep them out.
bool Accept(const glm::vec2& v, const char* what, const GameObject& owner) {
    if (Pose2D::IsFinite(v))
        return true;
    Log::Warning("physics: ignored a non-finite {} on \"{}\"", what, owner.name());
    return false;
}
glm::vec2 BodyToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (!body_)
        return;
    // Torn down without OnDisable (the owning object is being deleted): leave the world quietly.
    for (Collider2D* c : std::vector<Collider2D*>(colliders_))
        c->Detach();
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
    world_->Unregister(*this);
}

Rigidbody2D* Rigidbody2D::FromBody(b2Body* body) {
    return body ? reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer) : nullptr;
}

void Rigidbody2D::OnEnable() {
    if (body_)
        return;
    bool taken = false;
    gameObject().ForEachComponent<Rigidbody2D>(
        [this, &taken](const Rigidbody2D& other) { taken = taken || (&other != this && other.body_); });
    if (taken) {
        Log::Error("\"{}\" already has a Rigidbody2D; the second one is not simulated", gameObject().name());
        return;
    }
    if (PhysicsWorld2D* world = PhysicsWorld2D::Of(scene())) {
        CreateBody(*world);
        world->DeliverOutsideStep();
    }
}

void Rigidbody2D::OnDisable() {
    PhysicsWorld2D* world = world_;
    if (!world)
        return;
    // A component switched off on an active object hands its colliders to what is above it; an object
    // going inactive takes its colliders out anyway.
    DestroyBody(gameObject().activeInHierarchy());
    world->DeliverOutsideStep();
}

void Rigidbody2D::CreateBody(PhysicsWorld2D& world) {
    world_ = &world;
    Pose2D pose = Pose2D::Of(transform());
    if (!pose.IsFinite()) {
        Log::Warning("physics: \"{}\" has a non-finite transform; its body starts at the origin",
                     gameObject().name());
        pose = {};
    }
    b2BodyDef def;
    def.type = ToBox2D(type_);
    def.position = ToBox2D(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToBox2D(velocity_);
    def.angularVelocity = glm::radians(angularVelocity_);
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.allowSleep = sleepingAllowed_;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world.box2d().CreateBody(&def);
    synced_ = pose;
    stepped_ = false;
    NoteStandsStill();
    world.Register(*this);
    world.WatchTransform(gameObject());
    // Colliders below that sat on a static body or on an ancestor's body now belong to this one.
    // (Detach and Attach change bodies and fixtures only, never the component lists walked here.)
    gameObject().ForEachComponentInChildren<Collider2D>([&world](Collider2D& c) {
        if (c.fixture_ && c.FindBody() != c.body_) {
            c.Detach();
            c.Attach(world);
        }
    });
    ApplyMass();
}

void Rigidbody2D::DestroyBody(bool rehome) {
    PhysicsWorld2D* world = world_;
    velocity_ = BodyToGlm(body_->GetLinearVelocity());
    angularVelocity_ = glm::degrees(body_->GetAngularVelocity());
    // The colliders are noted on one kept stack (not in a fresh copy) while Detach empties the list:
    // pellets lose and regain their bodies all match long.
    thread_local std::vector<Collider2D*> noted;
    const std::size_t base = noted.size();
    noted.insert(noted.end(), colliders_.begin(), colliders_.end());
    const std::size_t end = noted.size();
    for (std::size_t i = base; i < end; ++i)
        noted[i]->Detach();
    world->box2d().DestroyBody(body_);
    body_ = nullptr;
    hasMove_ = false;
    followPending_ = false;  // a new body starts from the transform
    world->Unregister(*this);
    if (rehome) {
        for (std::size_t i = base; i < end; ++i) {
            Collider2D* c = noted[i];
            if (!c->fixture_ && c->isActiveAndEnabled())
                c->Attach(*world);
        }
    }
    noted.resize(base);
}

void Rigidbody2D::AddCollider(Collider2D& collider) {
    colliders_.push_back(&collider);
    ApplyMass();
}

void Rigidbody2D::RemoveCollider(Collider2D& collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic)
        return;
    // Box2D derives centre and inertia from the solid shapes' areas; scale them to the chosen mass.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    if (data.mass > 0.0f)
        data.I *= mass_ / data.mass;
    data.mass = mass_;
    body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type)
        return;
    type_ = type;
    if (!body_)
        return;
    body_->SetType(ToBox2D(type));  // ends the body's contacts; they begin again next step
    ApplyMass();
    world_->DeliverOutsideStep();
}

glm::vec2 Rigidbody2D::velocity() const {
    return body_ ? BodyToGlm(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
    if (!Accept(velocity, "velocity", gameObject()))
        return;
    velocity_ = velocity;
    if (body_)
        body_->SetLinearVelocity(ToBox2D(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Accept({degreesPerSecond, 0.0f}, "angular velocity", gameObject()))
        return;
    angularVelocity_ = degreesPerSecond;
    if (body_)
        body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (body_)
        body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (body_)
        body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = std::max(kMinMass, mass);
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_)
        body_->SetGravityScale(scale);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated)
        return;
    simulated_ = simulated;
    if (!body_)
        return;
    if (simulated && followPending_)
        CatchUp();
    body_->SetEnabled(simulated);  // switching off ends the contacts of all its colliders
    world_->DeliverOutsideStep();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_)
        return;
    body_->SetFixedRotation(freeze);
    ApplyMass();
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (body_)
        body_->SetSleepingAllowed(allowed);  // Box2D wakes the body when sleeping is switched off
}

bool Rigidbody2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_)
        body_->SetAwake(true);
}

glm::vec2 Rigidbody2D::position() const {
    return body_ && !followPending_ ? BodyToGlm(body_->GetPosition()) : Pose2D::Of(transform()).position;
}

float Rigidbody2D::rotation() const {
    return glm::degrees(body_ && !followPending_ ? body_->GetAngle() : Pose2D::Of(transform()).angle);
}

void Rigidbody2D::MovePosition(const glm::vec2& position) {
    if (!body_ || !Accept(position, "move target", gameObject()))
        return;
    if (!hasMove_)
        world_->NoteMove(*this);
    hasMove_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
    if (!body_ || !Accept(force, "force", gameObject()))
        return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToBox2D(force), true);
    } else {
        body_->ApplyForceToCenter(ToBox2D(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(const glm::vec2& force, const glm::vec2& point, ForceMode2D mode) {
    if (!body_ || !Accept(force, "force", gameObject()) || !Accept(point, "force position", gameObject()))
        return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(ToBox2D(force), ToBox2D(point), true);
    } else {
        body_->ApplyForce(ToBox2D(force), ToBox2D(point), true);
    }
}

void Rigidbody2D::FollowTransform() {
    if (!body_ || writeBackPending_)
        return;
    if (!simulated_) {
        followPending_ = true;
        return;
    }
    CatchUp();
}

void Rigidbody2D::CatchUp() {
    followPending_ = false;
    const Pose2D pose = Pose2D::Of(transform());
    const Pose2D current{BodyToGlm(body_->GetPosition()), body_->GetAngle()};
    if (pose.NearlyEquals(current))
        return;
    if (!pose.IsFinite()) {
        Log::Warning("physics: \"{}\" moved to a non-finite place; its body stays", gameObject().name());
        return;
    }
    body_->SetTransform(ToBox2D(pose.position), pose.angle);
    // Moved by code: a resting body must take part in the next step to see what it now touches.
    body_->SetAwake(true);
    synced_ = {BodyToGlm(body_->GetPosition()), body_->GetAngle()};
    NoteStandsStill();
}

void Rigidbody2D::WriteBack() {
    const b2Vec2 p = body_->GetPosition();
    const float angle = body_->GetAngle();
    synced_ = {BodyToGlm(p), angle};
    Transform& t = transform();
    const Transform* parent = t.parent();
    // Under a parent scaled to zero no local position reaches the body's place; leave the transform.
    if (!parent || glm::determinant(parent->localToWorldMatrix()) != 0.0f) {
        const glm::vec3 current = t.position();
        if (current.x != p.x || current.y != p.y)
            t.SetPosition(glm::vec3(p.x, p.y, current.z));
        const glm::quat rotation = t.rotation();
        const float turn = std::remainder(angle - Pose2D::AngleOf(rotation), 2.0f * glm::pi<float>());
        if (std::abs(turn) > 1e-6f)
            t.SetRotation(Pose2D::WithAngle(rotation, angle));
    }
    writeBackPending_ = false;
}

void Rigidbody2D::BeginMove(float dt) {
    if (!hasMove_ || !body_ || dt <= 0.0f)
        return;
    if (type_ == RigidbodyType2D::Static) {
        body_->SetTransform(ToBox2D(moveTarget_), body_->GetAngle());
        body_->SetAwake(true);
        hasMove_ = false;
        return;
    }
    moveSavedVelocity_ = BodyToGlm(body_->GetLinearVelocity());
    glm::vec2 v = (moveTarget_ - BodyToGlm(body_->GetPosition())) / dt;
    // Box2D damps a dynamic body's velocity before moving it; pre-compensate so it lands on target.
    if (type_ == RigidbodyType2D::Dynamic)
        v *= 1.0f + dt * drag_;
    body_->SetLinearVelocity(ToBox2D(v));
}

void Rigidbody2D::EndMove() {
    if (!hasMove_)
        return;
    hasMove_ = false;
    if (body_)
        body_->SetLinearVelocity(ToBox2D(moveSavedVelocity_));
}

void Rigidbody2D::ForgetWorld() {
    if (body_) {
        velocity_ = BodyToGlm(body_->GetLinearVelocity());
        angularVelocity_ = glm::degrees(body_->GetAngularVelocity());
    }
    body_ = nullptr;
    world_ = nullptr;
    colliders_.clear();
    hasMove_ = false;
    writeBackPending_ = false;
    followPending_ = false;
}

bool Rigidbody2D::NoteStepEnd() {
    // Every move by code between steps goes through NoteStandsStill, so the last end is this start.
    const b2Vec2 p = body_->GetPosition();
    stepStart_ = stepEnd_;
    stepEnd_ = BodyToGlm(p);
    stepped_ = true;
    if (type_ == RigidbodyType2D::Static || !body_->IsEnabled())
        return false;
    return p.x != synced_.position.x || p.y != synced_.position.y || body_->GetAngle() != synced_.angle;
}

void Rigidbody2D::NoteStandsStill() {
    stepStart_ = stepEnd_ = body_ ? BodyToGlm(body_->GetPosition()) : glm::vec2(0.0f);
}

glm::vec2 Rigidbody2D::InterpolatedPosition() const {
    const glm::vec2 now = position();
    if (!body_ || !stepped_ || type_ == RigidbodyType2D::Static || now != stepEnd_)
        return now;
    return glm::mix(stepStart_, stepEnd_, Time::FixedStepBlend());
}

}  // namespace engine
