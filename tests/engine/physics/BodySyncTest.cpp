/*
 * Checks how Rigidbody2D and the colliders stay in step with the transforms of their objects.
 * Motion flows both ways: a simulated body moves its transform, and moving a transform or its
 * parent relocates the body. The tests then cover which body a collider belongs to, what survives
 * switching off and on, forces and MovePosition, and the refusal of non-finite input. Speeds are
 * mostly chosen so that 50 fixed steps of 0.02 s make one second and the distances can be read off
 * directly.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;

class BodySyncTest : public PhysicsTest {};

// In one second the body goes from (1, 2) by (3, -1) to (4, 1) and turns by 90 degrees.
TEST_F(BodySyncTest, VelocityMovesTheTransformAndKeepsItsYawFlip) {
    GameObject& o = Object("Mover", {1, 2});
    o.transform().SetLocalEulerAngles({0, 179, 0});  // a sprite facing left
    Rigidbody2D& body = o.AddComponent<Rigidbody2D>();
    o.AddComponent<engine::BoxCollider2D>();
    body.SetVelocity({3, -1});
    body.SetAngularVelocity(90);
    // Any angular drag would leave the turn short of 90 degrees.
    body.SetAngularDrag(0);

    StepFixed(50);  // one second
    EXPECT_NEAR(Pos(o).x, 4.0f, 1e-3f);
    EXPECT_NEAR(Pos(o).y, 1.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().z, 0.0f, 1e-6f);
    EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(engine::Pose2D::AngleOf(o.transform().rotation())), 90.0f, 1e-3f);
    // The yaw survives the turn about the view axis: the object's forward axis still points away.
    const glm::vec3 forward = o.transform().rotation() * glm::vec3(0, 0, 1);
    // About -0.9998. If the sync wrote a plain rotation about z, the yaw would be lost and this
    // would be +1.
    EXPECT_NEAR(forward.z, std::cos(glm::radians(179.0f)), 1e-3f);
}

TEST_F(BodySyncTest, MovingTheTransformOrAnAncestorTeleportsTheBody) {
    GameObject& parent = Object("Parent", {0, 0});
    GameObject& child = Object("Child", {0, 0}, &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    Rigidbody2D& body = child.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    child.AddComponent<engine::CircleCollider2D>(0.25f);

    // No step lies between the move and the reads, so the body's position must already follow: 5 +
    // 1 = 6.
    parent.transform().SetPosition({5, 5, 0});
    EXPECT_NEAR(body.position().x, 6.0f, 1e-5f);
    EXPECT_NEAR(body.position().y, 5.0f, 1e-5f);
    // The quarter turn swings the child's offset from (1, 0) to (0, 1), which puts it at (5, 6).
    parent.transform().SetEulerAngles({0, 0, 90});
    EXPECT_NEAR(body.position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(body.position().y, 6.0f, 1e-5f);
    EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
    // Queries have to see the new place without a step as well.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 6}), &Col(child));

    // A teleport keeps the velocity, and the step carries on from the new place.
    body.SetVelocity({1, 0});
    // This sets a world position although the parent is moved and turned. The velocity is in world
    // axes too, so one second at (1, 0) ends at x = 1.
    child.transform().SetPosition({0, 0, 0});
    StepFixed(50);
    EXPECT_NEAR(Pos(child).x, 1.0f, 1e-3f);
    EXPECT_NEAR(Pos(child).y, 0.0f, 1e-3f);
}

TEST_F(BodySyncTest, ABodySwitchedOffWhileItsParentMovedAppearsWhereItsParentTookIt) {
    // A mover carries a child body (kinematic, as a weapon in hand) and a plain collider; both are
    // switched off while it travels and turns, then on again.
    GameObject& mover = Object("Mover", {0, 0});
    GameObject& child = Object("Child", {0, 0}, &mover);
    child.transform().SetLocalPosition({1, 0, 0});
    Rigidbody2D& body = child.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    child.AddComponent<engine::CircleCollider2D>(0.25f);
    GameObject& plain = Object("Plain", {0, 0}, &mover);
    plain.transform().SetLocalPosition({0, 2, 0});
    plain.AddComponent<engine::CircleCollider2D>(0.25f);
    // Puts both shapes into the world at their first places, so the last check can show that
    // nothing stays behind.
    StepFixed(1);
    child.SetActive(false);
    plain.SetActive(false);
    mover.transform().SetPosition({5, 5, 0});
    mover.transform().SetEulerAngles({0, 0, 90});
    // Steps taken while both are off must not bring them back.
    StepFixed(2);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 6}), nullptr);
    child.SetActive(true);
    plain.SetActive(true);
    EXPECT_NEAR(body.position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(body.position().y, 6.0f, 1e-5f);
    EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 6}), &Col(child));
    // The offset (0, 2) turned by 90 degrees is (-2, 0), so the plain collider moves from the
    // mover's (5, 5) to (3, 5).
    EXPECT_EQ(Physics2D::OverlapPoint({3, 5}), &Col(plain));
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr) << "nothing left where the child was";
}

// A collider on a child without its own body joins the nearest body above it, here the root's. Its
// offset and radius are taken through the root's scale of 2.
TEST_F(BodySyncTest, ChildCollidersJoinTheParentBodyWithTheirPlacementAndScale) {
    GameObject& root = Object("Root", {1, 1});
    root.transform().SetLocalScale({2, 2, 1});
    Rigidbody2D& body = root.AddComponent<Rigidbody2D>();
    GameObject& arm = Object("Arm", {0, 0}, &root);
    arm.transform().SetLocalPosition({1, 0, 0});  // two metres right of the root once scaled
    auto& hand = arm.AddComponent<engine::CircleCollider2D>(0.25f, glm::vec2(0.5f, 0));  // radius 0.5 scaled
    ASSERT_EQ(hand.attachedRigidbody(), &body);
    ASSERT_EQ(body.attachedColliders().size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint({4.4f, 1}), &hand) << "centre at 1 + 2 + 1 = 4, radius 0.5";
    EXPECT_EQ(Physics2D::OverlapPoint({4.6f, 1}), nullptr);

    // The child moves with the body: a velocity on the root carries the hand along.
    body.SetVelocity({0, 2});
    // Half a second at 2 m/s lifts the arm from y = 1 to y = 2.
    StepFixed(25);
    EXPECT_NEAR(arm.transform().position().y, 2.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 2.0f}), &hand);

    // Reparenting away from the body gives the collider a static body of its own.
    arm.SetParent(nullptr);
    EXPECT_EQ(hand.attachedRigidbody(), nullptr);
    EXPECT_TRUE(body.attachedColliders().empty());
    // Leaving the parent keeps the world position, so the shape is still found where the body had
    // carried it.
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 2.0f}), &hand);
}

TEST_F(BodySyncTest, BodyAddedAboveExistingCollidersTakesThemOverAndHandsThemBack) {
    GameObject& root = Object("Root", {0, 0});
    GameObject& part = Object("Part", {2, 0}, &root);
    auto& box = part.AddComponent<engine::BoxCollider2D>();
    // With no body above it, the collider stands in the world by itself.
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    Rigidbody2D& body = root.AddComponent<Rigidbody2D>();
    EXPECT_EQ(box.attachedRigidbody(), &body);
    body.SetVelocity({1, 0});
    StepFixed(50);
    EXPECT_NEAR(part.transform().position().x, 3.0f, 1e-3f);
    // Disabling the body returns the collider to that state instead of removing it: it stays in
    // the world but no longer moves.
    body.SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_TRUE(box.inWorld());
    StepFixed(10);
    EXPECT_NEAR(part.transform().position().x, 3.0f, 1e-3f) << "a static collider stays put";
}

// Both bodies are simulated, so the inner one follows its own velocity from (0, 5) to (0, 4). Had
// it also been carried by its parent, its x would be 1.
TEST_F(BodySyncTest, NestedDynamicBodiesKeepTheirOwnMotion) {
    GameObject& outer = Object("Outer", {0, 0});
    Rigidbody2D& a = outer.AddComponent<Rigidbody2D>();
    outer.AddComponent<engine::CircleCollider2D>(0.1f);
    GameObject& inner = Object("Inner", {0, 0}, &outer);
    inner.transform().SetLocalPosition({0, 5, 0});
    Rigidbody2D& b = inner.AddComponent<Rigidbody2D>();
    inner.AddComponent<engine::CircleCollider2D>(0.1f);
    a.SetVelocity({1, 0});
    b.SetVelocity({0, -1});
    StepFixed(50);
    EXPECT_NEAR(Pos(outer).x, 1.0f, 1e-3f);
    EXPECT_NEAR(Pos(inner).x, 0.0f, 1e-3f) << "the parent's motion does not drag a simulated child";
    EXPECT_NEAR(Pos(inner).y, 4.0f, 1e-3f);
}

// Runs several checks on one body of mass 2 and sets the velocity afresh between them, so each
// result depends only on the call before it.
TEST_F(BodySyncTest, ForcesImpulsesMassAndDamping) {
    GameObject& o = Object("Body", {0, 0});
    Rigidbody2D& body = o.AddComponent<Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>(0.5f);
    body.SetMass(2.0f);
    // An impulse changes the velocity at once, without a step: 4 / 2 = 2.
    body.AddForce({4, 0}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f) << "impulse / mass";
    body.SetVelocity({0, 0});
    body.AddForce({4, 0});  // a force acts over the next step only
    StepFixed();
    EXPECT_NEAR(body.velocity().x, 4.0f / 2.0f * 0.02f, 1e-5f);

    // An off-centre impulse spins the body unless rotation is frozen.
    body.SetVelocity({0, 0});
    body.AddForceAtPosition({0, 1}, {0.5f, 0}, engine::ForceMode2D::Impulse);
    EXPECT_GT(body.angularVelocity(), 1.0f);
    body.SetAngularVelocity(0);
    body.SetFreezeRotation(true);
    // The second off-centre impulse must not spin the body but still pushes it. Each of the two
    // adds 1 / 2 = 0.5 to the upward speed, which gives the 1.0 checked below.
    body.AddForceAtPosition({0, 1}, {0.5f, 0}, engine::ForceMode2D::Impulse);
    EXPECT_EQ(body.angularVelocity(), 0.0f);
    EXPECT_NEAR(body.mass(), 2.0f, 1e-6f);
    EXPECT_NEAR(body.velocity().y, 1.0f, 1e-5f) << "freezing the rotation keeps the mass";

    body.SetVelocity({10, 0});
    body.SetDrag(5.0f);
    StepFixed(50);
    EXPECT_LT(body.velocity().x, 0.1f);
}

// Both body types must reach the target in a single step and then be at rest again, so the speed
// needed for the move does not remain as motion.
TEST_F(BodySyncTest, MovePositionLandsOnTheTargetAndRestoresTheVelocity) {
    for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        GameObject& o = Object("Mover", {0, 0});
        Rigidbody2D& body = o.AddComponent<Rigidbody2D>(type);
        o.AddComponent<engine::CircleCollider2D>(0.2f);
        // With drag set, a dynamic body would stop short of the target if the move were damped
        // like ordinary motion.
        body.SetDrag(1.0f);
        body.MovePosition({0.5f, -0.25f});
        StepFixed();
        EXPECT_NEAR(Pos(o).x, 0.5f, 1e-4f);
        EXPECT_NEAR(Pos(o).y, -0.25f, 1e-4f);
        EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-6f);
        scene->Destroy(o);
        // Lets the destruction take effect in a frame too short for a physics step, so the next
        // mover starts alone at the origin.
        Step(1, 0.001);
    }
}

TEST_F(BodySyncTest, TargetsTakenInOneStepWhateverOrderTheyWereGivenAndDroppedWithTheirBody) {
    GameObject& a = Object("A", {0, 0});
    GameObject& b = Object("B", {5, 0});
    GameObject& gone = Object("Gone", {-5, 0});
    GameObject& deleted = Object("Deleted", {-9, 0});
    for (GameObject* o : {&a, &b, &gone, &deleted}) {
        o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        o->AddComponent<engine::CircleCollider2D>(0.2f);
    }
    // The later object gets its target first, so the result must not depend on the order of the
    // calls.
    b.GetComponent<Rigidbody2D>()->MovePosition({5, 1});
    a.GetComponent<Rigidbody2D>()->MovePosition({0, 1});
    a.GetComponent<Rigidbody2D>()->MovePosition({0, 2});  // the last target given wins
    gone.GetComponent<Rigidbody2D>()->MovePosition({-5, 1});
    gone.SetActive(false);  // its body leaves the world with the target still set
    deleted.GetComponent<Rigidbody2D>()->MovePosition({-9, 1});
    // The target outlives its object here: the next step has to go through without touching the
    // destroyed body.
    scene->Destroy(deleted);
    Step(1, 0.001);  // a frame too short for a step: the object is gone before the next one
    StepFixed();
    EXPECT_NEAR(Pos(a).y, 2.0f, 1e-4f);
    EXPECT_NEAR(Pos(b).y, 1.0f, 1e-4f);
    gone.SetActive(true);
    // A target kept through the switch-off would move the body to y = 1 in this step.
    StepFixed();
    EXPECT_EQ(Pos(gone), glm::vec2(-5, 0)) << "a target dropped with its body is not taken later";
}

// A body that is not simulated is carried by its parent's transform. Reading it meanwhile, and
// switching it on again, must both use the carried place and not the one where it left the
// simulation.
TEST_F(BodySyncTest, ABodyOutOfTheSimulationCarriedAlongIsWhereItsTransformIsWhenItComesBack) {
    GameObject& carrier = Object("Carrier", {0, 0});
    carrier.AddComponent<Rigidbody2D>().SetVelocity({4, 0});
    carrier.AddComponent<engine::CircleCollider2D>(0.5f);
    GameObject& held = Object("Held", {0, 1}, &carrier);
    Rigidbody2D& body = held.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    body.SetSimulated(false);
    GameObject& edge = Object("Edge", {0, 0.3f}, &held);
    edge.AddComponent<engine::CircleCollider2D>(0.2f).SetIsTrigger(true);
    // Ten steps at 4 m/s move the carrier 0.8 to the right; the quarter turn after them swings the
    // held object from above the carrier to its left, near (-0.2, 0).
    StepFixed(10);
    carrier.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    const glm::vec2 there = Pos(held);
    EXPECT_NEAR(body.position().x, there.x, 1e-5f) << "read while carried: the transform's place";
    EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
    body.SetSimulated(true);  // thrown
    EXPECT_NEAR(body.position().x, there.x, 1e-5f);
    EXPECT_NEAR(body.position().y, there.y, 1e-5f);
    // Its shape is there too: the point above it lies in the edge's circle, the old place does not.
    const glm::vec2 edgeAt = Pos(edge);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(edgeAt), &Col(edge));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 1.3f}), nullptr);
}

// The body does not exist in the world yet, so the velocity and type have to be kept and applied
// on activation.
TEST_F(BodySyncTest, SettingsMadeWhileInactiveApplyWhenTheBodyAppears) {
    GameObject& o = Object("Later", {0, 0});
    o.SetActive(false);
    Rigidbody2D& body = o.AddComponent<Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>();
    body.SetVelocity({2, 0});
    body.SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_FALSE(body.inWorld());
    o.SetActive(true);
    ASSERT_TRUE(body.inWorld());
    StepFixed(50);
    EXPECT_NEAR(Pos(o).x, 2.0f, 1e-3f);
    // Deactivating keeps the velocity for the next activation.
    o.SetActive(false);
    // Back at the start, the object reaches x = 2 a second time only if the velocity of 2 was kept
    // through the switch-off.
    o.transform().SetPosition({0, 0, 0});
    o.SetActive(true);
    StepFixed(50);
    EXPECT_NEAR(Pos(o).x, 2.0f, 1e-3f);
}

// Each call with a NaN is refused as a whole, so the last finite velocity and position stay in
// force. One NaN let through would spread into each value computed from it.
TEST_F(BodySyncTest, NonFiniteInputIsRefusedWithAWarning) {
    engine::LogCapture capture;
    GameObject& o = Ball("Ball", {0, 0}, 0.5f, {1, 0});
    Rigidbody2D& body = Body(o);
    const float nan = std::nanf("");
    body.SetVelocity({nan, 0});
    body.AddForce({0, nan}, engine::ForceMode2D::Impulse);
    body.MovePosition({nan, nan});
    o.transform().SetPosition({nan, 0, 0});
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 5) << "four refusals and the collider's placement";
    EXPECT_EQ(body.velocity(), glm::vec2(1, 0));
    EXPECT_EQ(body.position(), glm::vec2(0, 0));
    // A finite position ends the bad state: the body moves on at its old speed, and its collider
    // can be found at the new place.
    o.transform().SetPosition({0, 0, 0});
    StepFixed(50);
    EXPECT_NEAR(Pos(o).x, 1.0f, 1e-3f);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 0}), &Col(o));
}

}  // namespace
}  // namespace physicstest
