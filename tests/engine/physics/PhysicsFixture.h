/*
 * Gives physics tests a scene whose physics world advances only when the test asks for frames.
 * Tests place objects with Object, Ball or Box, run StepFixed, then read what each Recorder noted
 * about the messages its object got. Ball and Box attach a Recorder themselves, while Object
 * leaves the choice of components to the caller. PhysicsLayers is static state shared between
 * tests, so it goes back to its defaults both before and after each one.
 */
#pragma once
// A headless scene with a physics world stepped by the frame loop, and a component that records the
// physics messages it receives (and whether it was in a fit state to receive them).

#include "support/SceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace physicstest {

// Keeps what a test needs from a Collision2D after the callback has returned. The other object is
// held by name, so the record can still be compared once that object is gone, but rigidbody is a
// plain pointer and must not be followed after its body is destroyed.
struct CollisionRecord {
    std::string other;
    std::vector<engine::ContactPoint2D> contacts;
    glm::vec2 relativeVelocity{0.0f};
    engine::Rigidbody2D* rigidbody = nullptr;
};

class Recorder : public engine::Component {
  public:
    std::vector<std::string> log;  // "TriggerEnter:<other object>", "CollisionExit:<other object>", ...
    std::vector<CollisionRecord> collisions;  // collision enters
    // An unfit message is counted here and still logged, so a test can check both that it came and
    // that it should not have.
    int unfitDeliveries = 0;  // messages received while disabled, inactive or waiting to be destroyed
    // Optional hooks that let a test act from inside a message. They run after the entry is
    // recorded, so the log is complete even if the hook changes the scene.
    std::function<void(engine::Collider2D&)> onTriggerEnter;
    std::function<void(const engine::Collision2D&)> onCollisionEnter;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Note("TriggerEnter", other);
        if (onTriggerEnter)
            onTriggerEnter(other);
    }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        Note("CollisionEnter", *c.collider);
        // The log entry is named after the collider's object, whereas this record takes its name
        // from c.gameObject.
        collisions.push_back({c.gameObject->name(), c.contacts, c.relativeVelocity, c.rigidbody});
        if (onCollisionEnter)
            onCollisionEnter(c);
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", *c.collider); }

    // Compares whole entries, so "TriggerEnter:P1" does not count "TriggerEnter:P10".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log)
            n += e == entry ? 1 : 0;
        return n;
    }

  private:
    void Note(const char* kind, engine::Collider2D& other) {
        if (!isActiveAndEnabled() || gameObject().destroyPending())
            ++unfitDeliveries;
        log.push_back(std::string(kind) + ":" + other.gameObject().name());
    }
};

class PhysicsTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::PhysicsLayers::ResetToDefaults();
        // The base SetUp must have run, because the scene is dereferenced here.
        world = std::make_unique<engine::PhysicsWorld2D>(*scene, loop.get());
    }
    void TearDown() override {
        // The world was built on the scene and the loop, so it goes before the base fixture tears
        // down.
        world.reset();
        SceneFixture::TearDown();
        engine::PhysicsLayers::ResetToDefaults();
    }

    /// Frames of exactly one fixed step each.
    void StepFixed(int steps = 1) { Step(steps, 0.02); }

    engine::GameObject& Object(const std::string& name, glm::vec2 position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene->CreateObject(name, parent);
        o.transform().SetPosition(glm::vec3(position, 0.0f));
        return o;
    }
    /// A dynamic body with a circle and a recorder.
    engine::GameObject& Ball(const std::string& name, glm::vec2 position, float radius = 0.5f,
                             glm::vec2 velocity = {0.0f, 0.0f}) {
        engine::GameObject& o = Object(name, position);
        o.AddComponent<engine::Rigidbody2D>().SetVelocity(velocity);
        o.AddComponent<engine::CircleCollider2D>(radius);
        o.AddComponent<Recorder>();
        return o;
    }
    /// A static box (no body) with a recorder.
    engine::GameObject& Box(const std::string& name, glm::vec2 position, glm::vec2 size, bool trigger) {
        engine::GameObject& o = Object(name, position);
        o.AddComponent<engine::BoxCollider2D>(size).SetIsTrigger(trigger);
        o.AddComponent<Recorder>();
        return o;
    }
    static Recorder& Rec(engine::GameObject& o) { return Get<Recorder>(o); }
    static engine::Rigidbody2D& Body(engine::GameObject& o) { return Get<engine::Rigidbody2D>(o); }
    static engine::Collider2D& Col(engine::GameObject& o) { return Get<engine::Collider2D>(o); }
    template <typename T>
    static T& Get(engine::GameObject& o) {
        // The lookup also works by base type: Col asks for Collider2D and gets the circle or the
        // box.
        T* t = o.GetComponent<T>();
        // Aborts instead of using a fatal gtest assertion, which needs a function returning void.
        if (!t)
            std::abort();  // a test set-up mistake
        return *t;
    }
    static glm::vec2 Pos(engine::GameObject& o) { return glm::vec2(o.transform().position()); }

    std::unique_ptr<engine::PhysicsWorld2D> world;
};

}  // namespace physicstest
