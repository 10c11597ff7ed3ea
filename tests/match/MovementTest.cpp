/*
 * Checks movement from the stick's input to the character's body. The pure functions for stick
 * direction, angles and wall push-out are tested with plain numbers, and MovementTest then runs a
 * live match for speed, boost, freeze, arena bounds and zoom. The live tests revolve around
 * addSpeedFact, which is 1.8 normally, 3.0 during a boost and 0.6 while frozen, and they depend on
 * how much game time has been stepped.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "match/MatchFixture.h"
#include "match/PlayerMove.h"
#include "match/VirtualJoystick.h"

namespace {

using testsupport::MatchFixture;

TEST(JoystickTest, CornerInputHasLengthOne) {
    const glm::vec2 base{300.0f, 300.0f};
    // 150 / 300 * 1.75 is 0.875 on each axis, a length of about 1.24, which has to be cut to 1.
    EXPECT_NEAR(glm::length(VirtualJoystick::DirectionFor({150.0f, 150.0f}, base)), 1.0f, 1e-6f);
    // Short inputs keep their length: 30 / 300 = 0.1 and -15 / 300 = -0.05, each times 1.75. The
    // stick's vertical axis goes to z, and y stays zero.
    const glm::vec3 small = VirtualJoystick::DirectionFor({30.0f, -15.0f}, base);
    EXPECT_FLOAT_EQ(small.x, 1.75f * 0.1f);
    EXPECT_FLOAT_EQ(small.z, -1.75f * 0.05f);
    EXPECT_EQ(small.y, 0.0f);
}

TEST(AngleTest, AnglesAreCounterClockwiseFromTheRight) {
    // Directions lie in the x-z plane with z pointing up the screen. Results run from 0 up to 360,
    // so straight down is 270 and not -90.
    const struct {
        glm::vec3 v;
        float degrees;
    } cases[] = {{{1, 0, 0}, 0}, {{0, 0, 1}, 90}, {{-1, 0, 0}, 180}, {{0, 0, -1}, 270}, {{1, 0, -1}, 315}};
    for (const auto& c : cases)
        EXPECT_NEAR(PlayerController::GetAngle2DFloat(c.v), c.degrees, 1e-4f);
    // The rotation of the reversed direction turns an aim node's up axis onto the direction.
    const glm::vec3 up = PlayerController::GetRealAngle2DQuanterion({-1, 0, 0}) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
}

TEST(WallAreaTest, PushOutByTheNearestEdgeRule) {
    // The point moves along one axis, to the closest edge. From (0.2, 0.8) the top is 0.2 away and
    // the right side 1.8, so y becomes 1 and x is kept.
    const PlayerMove::WallRect rect{0.0f, 0.0f, 4.0f, 2.0f};  // x -2..2, y -1..1 before growing
    const struct {
        glm::vec2 in, out;
    } cases[] = {
        {{0.2f, 0.8f}, {0.2f, 1.0f}},    // nearest the top
        {{0.2f, -0.8f}, {0.2f, -1.0f}},  // nearest the bottom
        {{-1.9f, 0.1f}, {-2.0f, 0.1f}},  // nearest the left
        {{1.9f, -0.1f}, {2.0f, -0.1f}},  // nearest the right
    };
    for (const auto& c : cases) {
        glm::vec2 p = c.in;
        EXPECT_TRUE(PlayerMove::PushOut(rect, 0.0f, p));
        EXPECT_NEAR(p.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y;
    }
    glm::vec2 outside{3.0f, 0.0f};
    EXPECT_FALSE(PlayerMove::PushOut(rect, 0.0f, outside));
    // A body width of 1 makes the rectangle 5 wide, so its right edge moves from 2 to 2.5. The
    // point at 2.3 is outside the bare rectangle but inside the grown one, and is pushed to 2.5.
    glm::vec2 grown{2.3f, 0.0f};
    EXPECT_TRUE(PlayerMove::PushOut(rect, 1.0f, grown)) << "the rectangle grows by the body's width";
    EXPECT_NEAR(grown.x, 2.5f, 1e-5f);
}

class MovementTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Build();
        gm->StartGame();
        StepSeconds(1.6);  // past the spawn shield
    }
    engine::Rigidbody2D& Body() { return *Human().gameObject().GetComponent<engine::Rigidbody2D>(); }
};

TEST_F(MovementTest, MovingSetsTheVelocityAndAZeroInputCoasts) {
    PlayerController& h = Human();
    h.Move({1, 0, 0});
    // Move writes the velocity at once, with no frame in between: current speed times the normal
    // factor of 1.8.
    EXPECT_NEAR(Body().velocity().x, h.currentMovementSpeed * 1.8f, 1e-4f);
    EXPECT_TRUE(h.isMove);
    // A zero input clears isMove but does not touch the body's velocity, so the slowing has to
    // come from the physics frame below.
    h.Move({0, 0, 0});
    EXPECT_FALSE(h.isMove);
    EXPECT_GT(Body().velocity().x, 0.0f) << "the velocity is left to the damping";
    loop->Frame(0.02);
    const float after = Body().velocity().x;
    EXPECT_GT(after, 0.0f);
    EXPECT_LT(after, h.currentMovementSpeed * 1.8f) << "and damping slows it";
}

TEST_F(MovementTest, BoostIsRefusedInCoolDownAndWhileFrozen) {
    PlayerController& h = Human();
    h.AddMoveSpeed(nullptr);
    EXPECT_FLOAT_EQ(h.addSpeedFact, 3.0f);
    // The boost lasts about 3 s and the cool-down about 2 s more. isSpeedUsing stays true through
    // both, so it tells whether a new boost would be refused, not whether one is running.
    StepSeconds(3.1);
    EXPECT_FLOAT_EQ(h.addSpeedFact, 1.8f);
    EXPECT_TRUE(h.isSpeedUsing) << "cool-down";
    h.AddMoveSpeed(nullptr);
    EXPECT_FLOAT_EQ(h.addSpeedFact, 1.8f) << "refused during the cool-down";
    StepSeconds(2.1);
    EXPECT_FALSE(h.isSpeedUsing);
    h.SetAreaForzen();
    // The cool-down is over by now, so the freeze alone is what refuses this boost.
    h.AddMoveSpeed(nullptr);
    EXPECT_FLOAT_EQ(h.addSpeedFact, 0.6f) << "refused while frozen";
    h.CloseAreaForzen();
    EXPECT_FLOAT_EQ(h.addSpeedFact, 1.8f);
}

TEST_F(MovementTest, ASecondFrozenHitRestartsTheFreeze) {
    PlayerController& h = Human();
    h.SetFrozenMove();
    StepSeconds(0.4);
    EXPECT_TRUE(h.isBeForzenNow);
    EXPECT_FLOAT_EQ(h.addSpeedFact, 0.6f);
    StepSeconds(4.0);
    h.SetFrozenMove();  // 4.4 s in: without the restart it would end at 5.3 s
    // This is 5.9 s after the first hit, past the end of an unrestarted freeze. The next check
    // comes at 9.9 s, 5.5 s after the second hit, when the restarted freeze must be over too.
    StepSeconds(1.5);
    EXPECT_TRUE(h.isBeForzenNow);
    StepSeconds(4.0);
    EXPECT_FALSE(h.isBeForzenNow);
    EXPECT_FLOAT_EQ(h.addSpeedFact, 1.8f);
}

TEST_F(MovementTest, TheArenaBoundsKeepTheCharacterInside) {
    PlayerController& h = Human();
    const auto* keeper = h.gameObject().GetComponent<PlayerMove>();
    ASSERT_NE(keeper, nullptr);
    // Ten units past the right edge. One step must bring the character back to the bound less its
    // own offset, so that its body and not just its centre stays inside.
    h.transform().SetPosition({gm->areaRangeX.y + 10.0f, 0.0f, 0.0f});
    Step(1);
    EXPECT_FLOAT_EQ(h.transform().position().x, gm->areaRangeX.y - keeper->offsetArea.x);
}

TEST_F(MovementTest, TheViewWidensAsTheHumanGrows) {
    auto* lens = gm->virtualCamera.Get();
    ASSERT_NE(lens, nullptr);
    StepSeconds(0.5);
    const float before = lens->orthographicSize();
    Human().EatFood(600);  // several levels at once
    StepSeconds(0.5);      // the zoom eases over 0.3 s
    EXPECT_GT(Human().currentPlayerSize, Human().settings().defaultPlayerSize);
    // The lens size follows the character's size: a size of 1.05 would give 10 * (1.05 - 0.05) =
    // 10. The tight tolerance holds only once the easing has ended.
    EXPECT_NEAR(lens->orthographicSize(), 10.0f * (Human().currentPlayerSize - 0.05f), 1e-4f);
    EXPECT_GT(lens->orthographicSize(), before);
}

}  // namespace
