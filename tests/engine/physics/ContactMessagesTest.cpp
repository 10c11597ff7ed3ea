/*
 * Steps a small physics scene and checks which trigger and collision messages reach the recorders
 * on its objects, in what order and how often. A typical test builds objects, runs fixed steps,
 * then compares each object's log with the exact list it expects. Contacts are found in fixed
 * steps, while exits caused by a removal can arrive in a frame without one. Later tests change the
 * scene from inside a handler or drop the world or the scene itself, so there the order of calls
 * is what is being tested. Objects that may die during a test are held through weak references and
 * checked before use.
 */
#include "PhysicsFixture.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace physicstest {
namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

class ContactMessagesTest : public PhysicsTest {};

TEST_F(ContactMessagesTest, BodyPassingThroughATriggerEntersOnceAndExitsOnce) {
    GameObject& area = Box("Area", {0, 0}, {2, 2}, true);
    GameObject& ball = Ball("Ball", {-3, 0}, 0.5f, {10, 0});

    StepFixed(10);  // 0.2 s: from x = -3 to x = -1, touching the area's edge at x = -1.5
    EXPECT_EQ(Rec(area).log, (Log{"TriggerEnter:Ball"}));
    EXPECT_EQ(Rec(ball).log, (Log{"TriggerEnter:Area"}));
    EXPECT_NEAR(Pos(ball).x, -1.0f, 1e-3f) << "a trigger does not stop the body";

    // Twenty steps of 0.02 s at speed 10 add 4 units, so the ball goes from x = -1 to x = 3. It
    // leaves at 1.5, the area's edge at 1 plus the radius 0.5.
    StepFixed(20);  // out past x = 1.5
    EXPECT_EQ(Rec(area).log, (Log{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(Rec(ball).log, (Log{"TriggerEnter:Area", "TriggerExit:Area"}));
    EXPECT_EQ(Rec(ball).unfitDeliveries + Rec(area).unfitDeliveries, 0);
}

TEST_F(ContactMessagesTest, CollidingCirclesReportThePointBetweenThemToBothSides) {
    GameObject& left = Ball("Left", {-2, 0}, 0.5f, {5, 0});
    GameObject& right = Ball("Right", {2, 0}, 0.5f, {-5, 0});

    // The centres start 4 apart and touch at distance 1, so a gap of 3 closes at 10 units a second
    // in 0.3 s, or 15 steps. The other 15 steps would show a repeated enter or a body slipping
    // through.
    StepFixed(30);
    // These sizes are asserted because the next lines index element 0.
    ASSERT_EQ(Rec(left).collisions.size(), 1u);
    ASSERT_EQ(Rec(right).collisions.size(), 1u);
    const CollisionRecord& l = Rec(left).collisions[0];
    const CollisionRecord& r = Rec(right).collisions[0];
    EXPECT_EQ(l.other, "Right");
    EXPECT_EQ(r.other, "Left");
    EXPECT_EQ(l.rigidbody, &Body(right));
    ASSERT_EQ(l.contacts.size(), 1u);
    EXPECT_NEAR(l.contacts[0].point.x, 0.0f, 0.02f);
    EXPECT_NEAR(l.contacts[0].point.y, 0.0f, 1e-4f);
    // Each side's normal points away from the other body.
    EXPECT_NEAR(l.contacts[0].normal.x, -1.0f, 1e-4f);
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_NEAR(r.contacts[0].normal.x, 1.0f, 1e-4f);
    // The receiver's own velocity is subtracted from the other's: -5 - 5 = -10 for the left ball,
    // and 5 - (-5) = 10 for the right one.
    EXPECT_NEAR(l.relativeVelocity.x, -10.0f, 1e-3f)
        << "velocity of the incoming body seen from the receiver";
    EXPECT_NEAR(r.relativeVelocity.x, 10.0f, 1e-3f);
    // Touching centres are 1.0 apart; the limit of 0.9 leaves room for a slight overlap while the
    // contact is being solved.
    EXPECT_LT(Pos(left).x, Pos(right).x - 0.9f) << "solid bodies do not pass through each other";
}

TEST_F(ContactMessagesTest, ChildColliderMessagesReachTheChildAndTheBodyObject) {
    GameObject& player = Object("Player", {0, 0});
    player.AddComponent<engine::Rigidbody2D>();
    player.AddComponent<Recorder>();
    GameObject& sensor = Object("Sensor", {0, 0}, &player);
    // The offset puts the sensor on the food at x = 3 while the player stays at 0, so the player
    // can only hear of the food through its child's collider.
    sensor.transform().SetLocalPosition({3, 0, 0});
    sensor.AddComponent<engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
    sensor.AddComponent<Recorder>();
    GameObject& food = Box("Food", {3, 0}, {0.2f, 0.2f}, true);

    StepFixed();
    EXPECT_EQ(Rec(sensor).log, (Log{"TriggerEnter:Food"}));
    EXPECT_EQ(Rec(player).log, (Log{"TriggerEnter:Food"}));
    // The food is told of the object that holds the collider, not of the one that holds the body.
    EXPECT_EQ(Rec(food).log, (Log{"TriggerEnter:Sensor"}));
}

TEST_F(ContactMessagesTest, DisablingOrDestroyingAColliderEndsItsContactsWithExits) {
    struct Case {
        const char* name;
        std::function<void(engine::Scene&, GameObject&)> leave;
        bool leaverHearsExit;  // the leaving object is still active and alive when the exit is sent
    };
    const Case cases[] = {
        {"collider disabled", [](engine::Scene&, GameObject& o) { Col(o).SetEnabled(false); }, true},
        {"object deactivated", [](engine::Scene&, GameObject& o) { o.SetActive(false); }, false},
        {"object destroyed", [](engine::Scene& s, GameObject& o) { s.Destroy(o); }, false},
        {"body not simulated", [](engine::Scene&, GameObject& o) { Body(o).SetSimulated(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& area = Box("Area", {0, 0}, {4, 4}, true);
        GameObject& ball = Ball("Ball", {0, 0});
        StepFixed();
        ASSERT_EQ(Rec(area).log, (Log{"TriggerEnter:Ball"}));
        // Taken while the ball is surely alive. In the destroyed case this reference dangles after
        // the next frame, so later reads depend on ballRef or on a case where the leaver survives.
        Recorder& ballRec = Rec(ball);
        const engine::WeakRef<GameObject> ballRef = &ball;

        c.leave(*scene, ball);
        Step(1, 0.001);  // no fixed step: the exit comes from the removal itself
        EXPECT_EQ(Rec(area).log, (Log{"TriggerEnter:Ball", "TriggerExit:Ball"}));
        if (c.leaverHearsExit) {
            EXPECT_EQ(ballRec.log, (Log{"TriggerEnter:Area", "TriggerExit:Area"}));
        }
        if (ballRef) {
            EXPECT_EQ(ballRec.unfitDeliveries, 0);
        }
        // The surviving ball may still lie inside the area, so a pair that was not fully forgotten
        // would add a third entry here.
        StepFixed(3);
        EXPECT_EQ(Rec(area).log.size(), 2u) << "nothing more once the pair has ended";
        scene->Destroy(area);
        if (ballRef)
            scene->Destroy(*ballRef.Get());
        // Lets the destruction finish, so the next case starts without the old Area and Ball.
        Step(1, 0.001);
    }
}

TEST_F(ContactMessagesTest, HandlersMayDestroyAndDeactivateDuringDelivery) {
    // Four balls start inside one trigger, so all their enters come from the same step. When the
    // area hears enter number `actOn`, it removes the other three in different ways, adds a new body
    // and deactivates the ball that just entered.
    for (int actOn : {1, 4}) {
        // With 1, the handler acts while the other three enters are still waiting, so those must
        // be dropped. With 4, all enters have been delivered, so the removals must be answered by
        // exits instead.
        SCOPED_TRACE(actOn);
        GameObject& area = Box("Area", {0, 0}, {6, 6}, true);
        std::vector<engine::WeakRef<GameObject>> balls;
        for (glm::vec2 p : {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            balls.emplace_back(&Ball("Ball" + std::to_string(balls.size()), p));
        }
        engine::WeakRef<GameObject> destroyed;
        engine::WeakRef<GameObject> spawned;
        int enters = 0;
        Rec(area).onTriggerEnter = [&](engine::Collider2D& entered) {
            // The count keeps rising after the chosen enter, for example when the spawned ball
            // arrives, so the removals run once per round.
            if (++enters != actOn)
                return;
            int k = 0;
            for (auto& ref : balls) {
                GameObject* o = ref.Get();
                // The remaining three balls take k = 0, 1 and 2. If Ball0 has just entered, Ball1
                // is destroyed, Ball2 deactivated and Ball3 loses its collider.
                if (o == &entered.gameObject())
                    continue;
                if (k == 0) {
                    scene->Destroy(*o);
                    // The pointer is still valid after Destroy, because the object lives until the
                    // end of the frame.
                    destroyed = o;
                } else if (k == 1) {
                    o->SetActive(false);
                } else {
                    Col(*o).SetEnabled(false);
                }
                ++k;
            }
            spawned = &Ball("Spawned", {0, 0});
            entered.gameObject().SetActive(false);
        };

        StepFixed();
        // If the handler never reached its chosen enter, nothing was removed and the checks below
        // would prove nothing.
        ASSERT_GE(enters, actOn);
        StepFixed(2);
        EXPECT_FALSE(destroyed) << "the destroyed ball is gone at the end of the frame";
        ASSERT_TRUE(spawned);
        Recorder& log = Rec(area);
        EXPECT_EQ(log.Count("TriggerEnter:Ball0") + log.Count("TriggerEnter:Ball1") +
                      log.Count("TriggerEnter:Ball2") + log.Count("TriggerEnter:Ball3"),
                  actOn)
            << "enters of balls removed before their delivery are dropped";
        // Enters and exits must balance for each ball: 1 and 1 if its enter was delivered, 0 and 0
        // if it was dropped. An exit without an enter would fail here.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Ball" + std::to_string(i);
            EXPECT_EQ(log.Count("TriggerEnter:" + name), log.Count("TriggerExit:" + name)) << name;
        }
        EXPECT_EQ(log.Count("TriggerEnter:Spawned"), 1)
            << "the body added during delivery joins the next step";
        for (auto& ref : balls) {
            if (GameObject* o = ref.Get()) {
                EXPECT_EQ(Rec(*o).unfitDeliveries, 0) << o->name();
            }
        }
        EXPECT_EQ(log.unfitDeliveries, 0);
        scene->Clear();
    }
}

TEST_F(ContactMessagesTest, EnterIsDroppedWhenAnEarlierHandlerRemovedTheCollider) {
    // Two eaters reach one pellet in the same step; the first eater switches the pellet's collider off.
    GameObject& pellet = Box("Pellet", {0, 0}, {0.2f, 0.2f}, true);
    GameObject& e1 = Ball("E1", {-0.3f, 0});
    GameObject& e2 = Ball("E2", {0.3f, 0});
    int eaten = 0;
    auto eat = [&](engine::Collider2D& other) {
        if (&other.gameObject() != &pellet)
            return;
        ++eaten;
        // Switching the collider off inside the first delivery has to cancel the enter still
        // waiting for the other eater, or the pellet would be eaten twice.
        other.SetEnabled(false);
    };
    Rec(e1).onTriggerEnter = eat;
    Rec(e2).onTriggerEnter = eat;

    StepFixed();
    EXPECT_EQ(eaten, 1);
    // Either eater may be served first, so the sum is checked and not who got the pellet.
    EXPECT_EQ(Rec(e1).Count("TriggerEnter:Pellet") + Rec(e2).Count("TriggerEnter:Pellet"), 1);
    EXPECT_EQ(Rec(e1).Count("TriggerEnter:Pellet"), Rec(e1).Count("TriggerExit:Pellet"));
    EXPECT_EQ(Rec(e2).Count("TriggerEnter:Pellet"), Rec(e2).Count("TriggerExit:Pellet"));
}

TEST_F(ContactMessagesTest, CollidersEnabledBeforeTheWorldJoinItWhenItIsCreated) {
    // Without a world, the objects below are created and enabled with nothing to register with;
    // the new world has to find them in the scene.
    world.reset();
    GameObject& area = Box("Area", {0, 0}, {2, 2}, true);
    GameObject& ball = Ball("Ball", {0, 0});
    world = std::make_unique<engine::PhysicsWorld2D>(*scene, loop.get());
    // Only the ball brings a body; the area is a collider without one, hence one body and two
    // colliders.
    EXPECT_EQ(world->bodyCount(), 1u);
    EXPECT_EQ(world->colliderCount(), 2u);
    StepFixed();
    EXPECT_EQ(Rec(area).log, (Log{"TriggerEnter:Ball"}));
    EXPECT_EQ(Rec(ball).log, (Log{"TriggerEnter:Area"}));
}

TEST_F(ContactMessagesTest, SceneTornDownWhileTheWorldLivesIsSafe) {
    // Touching pairs end during the teardown; whatever is still alive hears the exits, nothing crashes.
    GameObject& area = Box("Area", {0, 0}, {4, 4}, true);
    Ball("Ball", {0, 0});
    GameObject& holder = Object("Holder", {0, 0});
    holder.AddComponent<engine::Rigidbody2D>();
    // Puts the collider on a child of the body's object, so the teardown also covers a body whose
    // collider sits on another object.
    Object("Part", {0.5f, 0}, &holder).AddComponent<engine::CircleCollider2D>();
    StepFixed();
    // One enter from Ball and one from Part, which shows that both pairs are touching when the
    // scene goes.
    ASSERT_EQ(Rec(area).log.size(), 2u);
    // The references taken above dangle from here on; only the world may still be asked. Its
    // counts reach 0 because bodies and colliders leave it as their objects die.
    scene.reset();
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_EQ(world->bodyCount(), 0u);
    world.reset();
}

}  // namespace
}  // namespace physicstest
