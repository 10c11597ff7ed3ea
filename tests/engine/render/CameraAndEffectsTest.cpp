// Camera maths, the darkness overlay's light circle, particle emission and animator parameters.
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/RenderFixture.h"

namespace {

using testsupport::PixelAt;
using testsupport::Rgba;

TEST(Camera2DMaths, WorldAndScreenPointsMapBothWaysAndFollowTheSize) {
    engine::Scene scene;
    auto& cam = scene.CreateObject("cam").AddComponent<engine::Camera2D>();
    cam.SetViewportSize({800, 400});
    cam.SetOrthographicSize(4.0f);
    cam.transform().SetPosition({10, -2, -5});
    // The orthographic size is half the visible height: 400 pixels over 2 * 4 units gives 50
    // pixels per unit, and 800 / 50 gives the width of 16.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 50.0f);
    EXPECT_EQ(cam.visibleSize(), glm::vec2(16, 8));
    // The camera's own position lands in the middle of the viewport. One unit right and up from
    // there is 50 pixels right and 50 pixels less in y.
    EXPECT_EQ(cam.WorldToScreen({10, -2, 0}), glm::vec2(400, 200));
    EXPECT_EQ(cam.WorldToScreen({11, -1, 0}), glm::vec2(450, 150)) << "world y up, screen y down";
    const glm::vec3 back = cam.ScreenToWorld({123, 321});
    EXPECT_NEAR(cam.WorldToScreen(back).x, 123, 1e-3);
    EXPECT_NEAR(cam.WorldToScreen(back).y, 321, 1e-3);
    cam.SetOrthographicSize(8.0f);
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 25.0f);
    // A negative size must not be kept, since the scale is derived by dividing by it.
    cam.SetOrthographicSize(-1.0f);
    EXPECT_GT(cam.orthographicSize(), 0.0f);
    EXPECT_EQ(engine::Camera2D::main(), &cam);
}

class EffectsTest : public testsupport::RenderFixture {};

TEST_F(EffectsTest, DarknessLeavesALightCircleAroundItsObject) {
    auto& floor = scene->CreateObject("floor").AddComponent<engine::SpriteRenderer>();
    // Both halves are white, so the floor is a plain backdrop on which any darkness comes from the
    // overlay.
    floor.sprite = SvgSprite("white", testsupport::HalvesSvg("white", "white"));
    floor.size = glm::vec2(10, 10);
    engine::GameObject& player = scene->CreateObject("player");
    player.transform().SetPosition({-1, 0, 0});
    auto& dark = player.AddComponent<engine::DarknessOverlay>();
    dark.color = {0, 0, 0, 1};
    dark.radius = 0.6f;
    dark.softness = 0.2f;
    engine::SurfacePtr s = Capture();
    // Captures s by reference, so after each new Capture the same helper reads the latest picture.
    const auto at = [&](float x) {
        const glm::ivec2 p = ScreenOf({x, 0});
        return PixelAt(*s, p.x, p.y);
    };
    // The probes stay clear of the soft edge: 0.3 from the centre is below 0.6 - 0.2, and 0.8 is
    // already 0.6 + 0.2.
    EXPECT_TRUE(at(-1.0f).Near({255, 255, 255, 255})) << at(-1.0f);
    EXPECT_TRUE(at(-0.7f).Near({255, 255, 255, 255}));
    EXPECT_TRUE(at(-0.2f).Near({0, 0, 0, 255})) << "outside the circle";
    EXPECT_TRUE(at(1.5f).Near({0, 0, 0, 255}));
    EXPECT_TRUE(PixelAt(*s, 0, 0).Near({0, 0, 0, 255}));

    dark.radius = 100.0f;
    s = Capture();
    EXPECT_TRUE(at(1.5f).Near({255, 255, 255, 255})) << "a widened light shows everything";
    dark.SetEnabled(false);
    // With the radius at 0, a white result cannot be left over from the wide light of the previous
    // capture.
    dark.radius = 0.0f;
    s = Capture();
    EXPECT_TRUE(at(-1.0f).Near({255, 255, 255, 255})) << "off";
}

class ParticleTest : public testsupport::SceneFixture {
  protected:
    engine::ParticleSystem2D& Make(float rate = 10.0f) {
        auto& p = scene->CreateObject("fx").AddComponent<engine::ParticleSystem2D>();
        p.emissionRate = rate;
        // Equal limits give every particle a life of exactly 2 seconds, which makes the counts
        // below predictable.
        p.lifetimeMin = p.lifetimeMax = 2.0f;
        p.shapeSize = {4, 2};
        return p;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateStopsAndRestarts) {
    engine::ParticleSystem2D& p = Make();
    Step(1);
    EXPECT_TRUE(p.isEmitting()) << "plays when enabled";
    StepSeconds(1.0);
    // Ten per second for one second, with no particle old enough to have died; the tolerance
    // covers the extra frame and rounding.
    EXPECT_NEAR(static_cast<int>(p.particleCount()), 10, 1);
    p.Stop();
    const std::size_t alive = p.particleCount();
    // The oldest particle is now about 1.5 seconds old, still short of its 2 seconds, so the count
    // must not change.
    StepSeconds(0.5);
    EXPECT_EQ(p.particleCount(), alive) << "stopping keeps the live particles";
    StepSeconds(2.0);
    EXPECT_EQ(p.particleCount(), 0u) << "they run out their lives";
    // Emit works while the system is stopped, and Restart then clears these particles and resumes
    // emission.
    p.Emit(3);
    EXPECT_EQ(p.particleCount(), 3u);
    p.Restart();
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_TRUE(p.isEmitting());
    p.maxParticles = 5;
    p.Emit(50);
    EXPECT_EQ(p.particleCount(), 5u);
}

TEST_F(ParticleTest, HidingAndShowingStartsAfreshAndParticlesStayInTheShape) {
    engine::ParticleSystem2D& p = Make(50.0f);
    p.transform().SetPosition({10, 20, 0});
    StepSeconds(1.0);
    for (const auto& q : p.particles()) {
        // Positions are in world space. The bound is half the shape, 2 across and 1 up, plus half
        // a unit for movement during the second.
        EXPECT_LE(std::abs(q.position.x - 10.0f), 2.0f + 0.5f * 1.0f + 1e-3f);
        EXPECT_LE(std::abs(q.position.y - 20.0f), 1.0f + 0.5f * 1.0f + 1e-3f);
    }
    p.gameObject().SetActive(false);
    EXPECT_EQ(p.particleCount(), 0u);
    p.gameObject().SetActive(true);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_TRUE(p.isEmitting());
    // Simulate advances the system without running frames; 50 per second for one second gives
    // about 50, well above the bound.
    p.Simulate(1.0f);
    EXPECT_GT(p.particleCount(), 40u);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    const auto run = [&] {
        // Seeding comes before anything is created, so both runs draw the same random sequence.
        engine::Random::InitState(42);
        engine::ParticleSystem2D& p = Make();
        p.Simulate(1.5f);
        std::vector<glm::vec2> out;
        for (const auto& q : p.particles())
            out.push_back(q.position);
        scene->Destroy(p.gameObject());
        // A frame lets the destruction finish, so the second run does not start beside the first
        // system.
        Step(1);
        return out;
    };
    const auto a = run();
    // Without this, two empty runs would pass as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}

TEST_F(ParticleTest, AlphaFadesInAndOutOverEachLife) {
    engine::ParticleSystem2D& p = Make();
    p.fadeIn = 0.25f;
    p.fadeOut = 0.5f;
    engine::ParticleSystem2D::Particle q;
    q.lifetime = 4.0f;
    // The fades are fractions of the lifetime: over 4 seconds, fading in takes the first 1 and
    // fading out the last 2. At age 0.5 the alpha is 0.5 / 1, at 3 it is (4 - 3) / 2, and at 1.5
    // neither fade applies.
    const std::pair<float, float> table[] = {
        {0.0f, 0.0f}, {0.5f, 0.5f}, {1.5f, 1.0f}, {3.0f, 0.5f}, {4.0f, 0.0f}};
    for (auto [age, alpha] : table) {
        q.age = age;
        EXPECT_NEAR(p.AlphaAt(q), alpha, 1e-5) << age;
    }
}

TEST(AnimatorParameters, StoreValuesRaiseChangesAndConsumeTriggersOnce) {
    engine::Scene scene;
    auto& a = scene.CreateObject("skin").AddComponent<engine::Animator>();
    std::vector<std::string> changes;
    a.onParameterChanged.Subscribe([&](const std::string& name) { changes.push_back(name); });
    // Reading a parameter that was never set gives false or zero.
    EXPECT_FALSE(a.GetBool("isDeath"));
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    a.SetBool("isDeath", false);
    a.SetBool("isDeath", true);
    a.SetBool("isDeath", true);
    a.SetFloat("Speed", 2.5f);
    a.SetTrigger("Hit");
    EXPECT_TRUE(a.GetBool("isDeath"));
    EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(a.IsTriggerSet("Hit"));
    EXPECT_TRUE(a.ConsumeTrigger("Hit"));
    EXPECT_FALSE(a.ConsumeTrigger("Hit"));
    a.SetTrigger("Hit");
    a.ResetTrigger("Hit");
    EXPECT_FALSE(a.ConsumeTrigger("Hit"));
    // The three SetBool calls leave one entry, because setting a value the parameter already has
    // raises no change.
    EXPECT_EQ(changes, (std::vector<std::string>{"isDeath", "Speed", "Hit", "Hit", "Hit"}));
}

}  // namespace
