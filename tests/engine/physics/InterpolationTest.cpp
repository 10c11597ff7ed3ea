#include "PhysicsFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;

class InterpolationTest : public PhysicsTest {
  protected:
    /// A body gliding right at `speed` units a second, with a child drawn on it.
    GameObject& Glider(float speed) {
        GameObject& o = Object("Glider", {0, 0});
        auto& body = o.AddComponent<Rigidbody2D>();
        o.AddComponent<engine::CircleCollider2D>(0.5f);
        body.SetVelocity({speed, 0});
        scene->CreateObject("sprite", &o).transform().SetLocalPosition({0, 1, 0});
        return o;
    }
};

TEST_F(InterpolationTest, AtSixtyFramesASecondTheDrawnPlaceMovesEveryFrame) {
    GameObject& o = Glider(3.0f);
    GameObject& sprite = *o.GetChild(0);
    Step(3);  // past the first step, from which on there are two states to blend
    float lastBody = o.transform().RenderPosition().x;
    int bodyStills = 0, logicStills = 0;
    float lastLogic = o.transform().position().x;
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);  // 1/60 s frames over 1/50 s steps: one frame in six runs no step
        const float drawn = o.transform().RenderPosition().x;
        const float drawnSprite = sprite.transform().RenderPosition().x;
        bodyStills += drawn <= lastBody ? 1 : 0;
        logicStills += o.transform().position().x <= lastLogic ? 1 : 0;
        EXPECT_FLOAT_EQ(drawnSprite - drawn, 0.0f) << "the subtree is drawn with its body";
        EXPECT_NEAR(drawn - lastBody, 3.0f / 60.0f, 1e-3f) << "frame " << frame;
        lastBody = drawn;
        lastLogic = o.transform().position().x;
    }
    EXPECT_EQ(bodyStills, 0);
    EXPECT_GT(logicStills, 10) << "without blending the body would stand still about ten times a second";
}

TEST_F(InterpolationTest, TheBlendLiesBetweenTheLastTwoStepsAndATeleportIsDrawnWhereItLands) {
    GameObject& o = Glider(5.0f);
    auto& body = *o.GetComponent<Rigidbody2D>();
    StepFixed(3);
    const float before = body.position().x;
    engine::Time::SetFixedStepBlend(0.25f);
    EXPECT_NEAR(body.InterpolatedPosition().x, before - 0.75f * 5.0f * 0.02f, 1e-4f);
    engine::Time::SetFixedStepBlend(1.0f);
    EXPECT_NEAR(body.InterpolatedPosition().x, before, 1e-5f);

    o.transform().SetPosition({-7.0f, 2.0f, 0.0f});  // moved by code between steps
    engine::Time::SetFixedStepBlend(0.5f);
    EXPECT_EQ(body.InterpolatedPosition(), glm::vec2(-7.0f, 2.0f));

    // The next step starts where the body was put, not where its last step ended.
    StepFixed(1);
    engine::Time::SetFixedStepBlend(0.0f);
    EXPECT_NEAR(body.InterpolatedPosition().x, -7.0f, 1e-5f);
    EXPECT_NEAR(body.InterpolatedPosition().y, 2.0f, 1e-5f);
    engine::Time::SetFixedStepBlend(0.5f);
    EXPECT_NEAR(body.InterpolatedPosition().x, -7.0f + 0.5f * 5.0f * 0.02f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
