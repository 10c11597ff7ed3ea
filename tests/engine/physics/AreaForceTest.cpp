/*
 * Places AreaForce2D zones in a physics scene, steps it and reads the velocity of balls inside and
 * outside. The angle, mask, enabled switch and drag are each tested through their effect on a
 * body. The helper gives its zones the same size and strength, so the expected speeds follow from
 * the mass and the step count.
 */
#include "PhysicsFixture.h"

#include "engine/physics/AreaForce2D.h"
#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>

namespace physicstest {
namespace {

using engine::AreaForce2D;
using engine::GameObject;

class AreaForceTest : public PhysicsTest {
  protected:
    // Builds a 4 by 4 area with a force of 2. Both angles are in degrees; global decides whether
    // the object's own turn is added to the force angle.
    AreaForce2D& Wind(glm::vec2 position, float objectAngle, float forceAngle, bool global) {
        GameObject& area = Box("Wind", position, {4, 4}, true);
        area.transform().SetEulerAngles({0, 0, objectAngle});
        auto& wind = area.AddComponent<AreaForce2D>();
        wind.forceAngle = forceAngle;
        wind.forceMagnitude = 2.0f;
        wind.useGlobalAngle = global;
        return wind;
    }
};

TEST_F(AreaForceTest, PushesBodiesInsideAlongItsAngle) {
    struct Case {
        float objectAngle;
        float forceAngle;
        bool global;
        glm::vec2 direction;
    };
    // In the last row the angles add up: 45 + 135 = 180 degrees, which points left.
    const Case cases[] = {
        {0, 90, true, {0, 1}},
        {90, 0, true, {1, 0}},   // a world angle ignores the object's turn
        {90, 0, false, {0, 1}},  // a local angle turns with the object
        {45, 135, false, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objectAngle << " " << c.forceAngle << " " << c.global);
        Wind({0, 0}, c.objectAngle, c.forceAngle, c.global);
        GameObject& inside = Ball("Inside", {0, 0}, 0.1f);
        GameObject& outside = Ball("Outside", {10, 0}, 0.1f);
        // Mass 2 under a force of 2 gives 1 m/s^2. If the magnitude were taken as an acceleration,
        // the speed would come out twice as high.
        Body(inside).SetMass(2.0f);
        StepFixed(26);  // the first step finds the overlap; 25 pushes follow: 0.5 s at 1 m/s^2
        const glm::vec2 v = Body(inside).velocity();
        EXPECT_NEAR(v.x, c.direction.x * 0.5f, 0.03f);
        EXPECT_NEAR(v.y, c.direction.y * 0.5f, 0.03f);
        EXPECT_EQ(Body(outside).velocity(), glm::vec2(0.0f));
        // Empties the scene, since a zone left from this row would push the next row's balls too.
        scene->Clear();
    }
}

TEST_F(AreaForceTest, RespectsItsMaskAndStopsWhenDisabled) {
    // A layer's number is its place in the list, so Player is 1 and XpFood is 2. The names must be
    // loaded before GetMask looks one up.
    ASSERT_TRUE(engine::PhysicsLayers::LoadJson(R"({"layers": ["Default", "Player", "XpFood"]})", "test"));
    AreaForce2D& wind = Wind({0, 0}, 0, 0, true);
    wind.colliderMask = engine::LayerMask::GetMask("Player");
    GameObject& player = Ball("Player", {0, 0}, 0.1f);
    player.SetLayer(1);
    // One unit from the centre is still inside the area, so only the mask can keep the food at
    // rest.
    GameObject& food = Ball("Food", {0, 1}, 0.1f);
    food.SetLayer(2);
    StepFixed(11);
    EXPECT_GT(Body(player).velocity().x, 0.1f);
    EXPECT_EQ(Body(food).velocity(), glm::vec2(0.0f));

    wind.SetEnabled(false);
    // Starting again from rest makes any further push visible.
    Body(player).SetVelocity({0, 0});
    StepFixed(5);
    EXPECT_EQ(Body(player).velocity(), glm::vec2(0.0f));
}

TEST_F(AreaForceTest, DragSlowsBodiesInside) {
    AreaForce2D& wind = Wind({0, 0}, 0, 0, true);
    // With no force, drag alone changes the speed. In 30 steps (0.6 s) the ball covers at most 0.3
    // units, so it stays inside the area.
    wind.forceMagnitude = 0.0f;
    wind.drag = 10.0f;
    GameObject& ball = Ball("Ball", {0, 0}, 0.1f, {0.5f, 0});
    StepFixed(30);
    EXPECT_LT(Body(ball).velocity().x, 0.05f);
    EXPECT_GT(Body(ball).velocity().x, 0.0f);
}

}  // namespace
}  // namespace physicstest
