/*
 * Rebuilds a running game world's bodies and fixtures in a plain Box2D world that can be stepped
 * without the engine's loop. The constructor copies once, so later changes to the source do not
 * reach the copies. CopyOf turns a game body into its copy, and Carry records the offset between
 * two copies, which Step reapplies before solving.
 */
#include "bench/RawWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace bench {
namespace {

b2BodyDef DefOf(const b2Body& b) {
    b2BodyDef def;
    def.type = b.GetType();
    def.position = b.GetPosition();
    def.angle = b.GetAngle();
    def.linearVelocity = b.GetLinearVelocity();
    def.angularVelocity = b.GetAngularVelocity();
    def.linearDamping = b.GetLinearDamping();
    def.angularDamping = b.GetAngularDamping();
    def.allowSleep = b.IsSleepingAllowed();
    def.awake = b.IsAwake();
    def.fixedRotation = b.IsFixedRotation();
    def.bullet = b.IsBullet();
    def.enabled = b.IsEnabled();
    def.gravityScale = b.GetGravityScale();
    return def;
}

}  // namespace

bool RawWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Each copied fixture carries its object's layer + 1.
    const auto la = static_cast<int>(a->GetUserData().pointer) - 1;
    const auto lb = static_cast<int>(b->GetUserData().pointer) - 1;
    // A tag of 0 becomes layer -1 and never collides. This override replaces Box2D's default test,
    // so the copied category and mask bits do not decide anything here.
    return la >= 0 && lb >= 0 && engine::PhysicsLayers::Collides(la, lb);
}

RawWorld::RawWorld(engine::PhysicsWorld2D& source) {
    const b2World& from = source.box2d();
    world_.SetAllowSleeping(from.GetAllowSleeping());
    world_.SetContactFilter(&filter_);
    world_.SetContactListener(&listener_);
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        const b2BodyDef def = DefOf(*b);
        b2Body* copy = world_.CreateBody(&def);
        copies_[b] = copy;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so pointing at the source's shape shares nothing
            // afterwards.
            fd.shape = f->GetShape();
            fd.isSensor = f->IsSensor();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.filter = f->GetFilterData();
            const engine::Collider2D* collider = engine::Collider2D::FromFixture(const_cast<b2Fixture*>(f));
            fd.userData.pointer =
                collider ? static_cast<std::uintptr_t>(collider->gameObject().layer() + 1) : 0;
            copy->CreateFixture(&fd);
        }
        // Mass is set after the fixtures because adding a fixture with density recomputes it,
        // which would overwrite the copied values.
        b2MassData mass;
        b->GetMassData(&mass);
        if (def.type == b2_dynamicBody)
            copy->SetMassData(&mass);
    }
}

RawWorld::~RawWorld() = default;

b2Body* RawWorld::CopyOf(const engine::Rigidbody2D& body) const {
    for (const auto& [from, copy] : copies_) {
        // The keys are the source's own bodies, so the source world must still hold them when this
        // runs.
        if (engine::Rigidbody2D::FromBody(const_cast<b2Body*>(from)) == &body)
            return copy;
    }
    return nullptr;
}

void RawWorld::Carry(b2Body& parent, b2Body& child) {
    // The offset is taken from the current poses, in the parent's frame: a parent at (2, 0) turned
    // 90 degrees with a child at (2, 1) gives (1, 0).
    const b2Vec2 local = b2MulT(parent.GetTransform(), child.GetPosition());
    carried_.push_back({&parent, &child, local, child.GetAngle() - parent.GetAngle()});
}

void RawWorld::Step(float dt, int velocityIterations, int positionIterations) {
    for (const Carried& c : carried_) {
        // Children take the pose their parent had after the previous step. Entries run in Carry
        // order, so in a chain the upper link must be added first.
        c.child->SetTransform(b2Mul(c.parent->GetTransform(), c.localPosition),
                              c.parent->GetAngle() + c.localAngle);
        c.child->SetAwake(true);
    }
    world_.Step(dt, velocityIterations, positionIterations);
}

}  // namespace bench
