/*
 * Pushes and slows the dynamic bodies touching this object's triggers, finding them through the
 * contact lists Box2D already keeps instead of running a query. Enabling registers the area with
 * its scene's physics world, and disabling or destroying it unregisters it; Apply does the work of
 * one step.
 */
#include "engine/physics/AreaForce2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Pose2D.h"

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

AreaForce2D::~AreaForce2D() {
    if (world_)
        world_->Unregister(*this);
}

glm::vec2 AreaForce2D::ForceDirection() const {
    float angle = glm::radians(forceAngle);
    if (!useGlobalAngle)
        angle += Pose2D::AngleOf(transform().rotation());
    return {std::cos(angle), std::sin(angle)};
}

void AreaForce2D::OnEnable() {
    // A non-null world_ means already registered, so a repeated enable adds no second entry.
    if (world_)
        return;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Of(scene()))
        world->Register(*this);
}

void AreaForce2D::OnDisable() {
    if (world_)
        world_->Unregister(*this);
}

void AreaForce2D::Apply(float dt) {
    const glm::vec2 dir = ForceDirection() * forceMagnitude;
    const b2Vec2 force(dir.x, dir.y);
    // Dividing keeps the factor between 0 and 1 however large the drag, so damping never reverses
    // a velocity: drag 5 with dt 0.02 keeps 1/1.1, about 0.91. Negative drag counts as 0.
    const float linearKeep = 1.0f / (1.0f + dt * std::max(0.0f, drag));
    const float angularKeep = 1.0f / (1.0f + dt * std::max(0.0f, angularDrag));
    std::vector<b2Body*>& pushed = pushed_;
    pushed.clear();
    gameObject().ForEachComponent<Collider2D>([&](const Collider2D& c) {
        const Collider2D* area = &c;
        b2Fixture* mine = area->fixture_;
        if (!mine || !area->isTrigger())
            return;
        // The list covers every fixture of the host body, so contacts not involving this trigger
        // are skipped below; a contact may also exist while only the bounding boxes overlap, hence
        // IsTouching.
        for (b2ContactEdge* edge = mine->GetBody()->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            if (!contact->IsTouching())
                continue;
            b2Fixture* other = nullptr;
            if (contact->GetFixtureA() == mine)
                other = contact->GetFixtureB();
            if (contact->GetFixtureB() == mine)
                other = contact->GetFixtureA();
            if (!other)
                continue;
            b2Body* body = other->GetBody();
            if (body->GetType() != b2_dynamicBody || !body->IsEnabled())
                continue;
            const Collider2D* target = Collider2D::FromFixture(other);
            if (!target || !LayerMask::Contains(colliderMask, target->gameObject().layer()))
                continue;
            // The list spans all triggers of the object, so overlapping triggers do not push a
            // body twice.
            if (std::find(pushed.begin(), pushed.end(), body) != pushed.end())
                continue;
            pushed.push_back(body);
            // The force is only stored until the step, so the drag below scales the velocity the
            // body already had, not this push.
            body->ApplyForceToCenter(force, true);
            if (linearKeep < 1.0f)
                body->SetLinearVelocity(linearKeep * body->GetLinearVelocity());
            if (angularKeep < 1.0f)
                body->SetAngularVelocity(angularKeep * body->GetAngularVelocity());
        }
    });
}

}  // namespace engine
