/*
 * Copies what a Box2D contact callback offers into a ContactEvent2D and queues it on the
 * dispatcher; no game code runs here.
 */
#include "engine/physics/ContactListener2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDispatcher2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

glm::vec2 ContactToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

WeakRef<GameObject> BodyObject(b2Fixture& fixture) {
    Rigidbody2D* body = Rigidbody2D::FromBody(fixture.GetBody());
    return body ? WeakRef<GameObject>(&body->gameObject()) : WeakRef<GameObject>();
}

}  // namespace

void ContactListener2D::Record(b2Contact& contact, bool begin) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    Collider2D* a = Collider2D::FromFixture(fa);
    Collider2D* b = Collider2D::FromFixture(fb);
    if (!a || !b)
        return;

    ContactEvent2D event;
    event.begin = begin;
    // One sensor is enough to make the contact a trigger for both sides.
    event.trigger = fa->IsSensor() || fb->IsSensor();
    event.a = a;
    event.b = b;
    event.bodyObjectA = BodyObject(*fa);
    event.bodyObjectB = BodyObject(*fb);
    // Velocities are taken now because the bodies may move differently by the time the event is
    // delivered.
    event.velocityA = ContactToGlm(fa->GetBody()->GetLinearVelocity());
    event.velocityB = ContactToGlm(fb->GetBody()->GetLinearVelocity());
    // Exits and triggers carry no contact points, so pointCount stays 0 for them. Box2D's manifold
    // holds at most two points, which fits the event's arrays.
    if (begin && !event.trigger) {
        b2WorldManifold world;
        contact.GetWorldManifold(&world);
        event.pointCount = contact.GetManifold()->pointCount;
        event.normal = ContactToGlm(world.normal);
        for (int i = 0; i < event.pointCount; ++i) {
            event.points[i] = ContactToGlm(world.points[i]);
            event.separations[i] = world.separations[i];
        }
    }
    dispatcher_.Record(std::move(event));
}

}  // namespace engine
