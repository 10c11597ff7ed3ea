// The effects manager's pools and the explosions' work on the characters they reach.

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/CombatFixture.h"
#include "weapons/Explosion.h"
#include "weapons/FxManager.h"

namespace {

using testsupport::CombatFixture;

// Play is the common path for the explosion tests: take an effect from the manager, arm it with an
// owner, then set it off. The template argument must be the component that the chosen FxType's
// template carries.
class EffectsTest : public CombatFixture {
  protected:
    FxManager& Fx() { return *FxManager::Instance(); }
    glm::vec3 PositionOf(PlayerController& p) { return p.transform().position(); }
    template <typename T>
    T& Play(FxType type, glm::vec3 at, PlayerController& owner, float playTime = 2.0f, bool explode = true) {
        engine::GameObject* fx = Fx().PlayFx(type, at, gm->knivesParent.Get(), playTime);
        T* explosion = fx ? fx->GetComponent<T>() : nullptr;
        EXPECT_NE(explosion, nullptr);
        // The owner must be set before the blast, because who gets hurt depends on it.
        explosion->Arm(owner, 1);
        // Passing false leaves the effect armed but not set off, so the caller can change it
        // first, as the bomb reach test does with the radius.
        if (explode)
            explosion->ToExplosion();
        return *explosion;
    }
    glm::vec2 Velocity(PlayerController& p) {
        return p.gameObject().GetComponent<engine::Rigidbody2D>()->velocity();
    }
};

// Two timed copies played together must be distinct objects; once their time is up, the next two
// plays must hand back the same objects.
TEST_F(EffectsTest, PooledEffectsAreReusedAndUntimedOnesStay) {
    const glm::vec3 at{0.0f};
    engine::GameObject* a = Fx().PlayFx(FxType::fx_HitBlast1, at, nullptr, 0.3f);
    engine::GameObject* b = Fx().PlayFx(FxType::fx_HitBlast1, at, nullptr, 0.3f);
    engine::GameObject* untimed = Fx().PlayFx(FxType::fx_AfterGlow001, at, nullptr, 0.0f);
    ASSERT_NE(a, b);
    // 0.4 s is 24 frames, past the 0.3 s play time, so both copies are idle again.
    StepSeconds(0.4);
    EXPECT_EQ(Fx().IdleCount(FxType::fx_HitBlast1), 2u);
    EXPECT_FALSE(a->activeSelf());
    engine::GameObject* c = Fx().PlayFx(FxType::fx_HitBlast1, at, nullptr, 0.3f);
    engine::GameObject* d = Fx().PlayFx(FxType::fx_HitBlast1, at, nullptr, 0.3f);
    // Either order is accepted, since the pool promises reuse and not which idle copy comes first.
    EXPECT_TRUE((c == a && d == b) || (c == b && d == a)) << "the two idle copies, nothing new";
    StepSeconds(5.0);
    EXPECT_TRUE(untimed->activeSelf()) << "no play time: it stays until ended";
    EXPECT_EQ(Fx().IdleCount(FxType::fx_AfterGlow001), 0u);
}

TEST_F(EffectsTest, ATypeWithoutTemplateLogsAndPlaysNothing) {
    engine::LogCapture capture;
    // A second manager with an empty template list, so the lookup fails for whichever type is
    // asked. The failure is a null result and one logged error, not an exception.
    auto& bare = scene->CreateObject("bare").AddComponent<FxManager>(FxManager::TemplateList{});
    EXPECT_EQ(bare.PlayFx(FxType::fx_Windmill, glm::vec3(0.0f), nullptr, 1.0f), nullptr);
    EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{"fx_Windmill get fx null"}));
}

TEST_F(EffectsTest, ABombPushesEveryoneInReachAndHurtsAllButItsOwner) {
    // Push and damage are separate columns because they end at different distances: at the edge
    // the bot still loses health but gets no noticeable push.
    const struct {
        const char* what;
        float radius;
        glm::vec2 bot;  // where the bot stands from the blast
        bool pushed, hurt;
    } cases[] = {
        {"radius 0", 0.0f, {1.0f, 0.0f}, false, false},
        {"near", 3.0f, {1.0f, 0.0f}, true, true},
        {"edge", 3.0f, {3.0f + 0.8f, 0.0f}, false, true},  // the body just inside reach: no force left
        {"out of reach", 3.0f, {5.0f, 0.0f}, false, false},
    };
    for (const auto& c : cases) {
        // Health and velocity must start anew, or damage from the previous row would count in this
        // one.
        Fresh();
        Place(Human(), {-1.5f, 0.0f});
        Place(Bot(1), c.bot);
        Step(1);
        // Cleared after the frame, so only a pulse from this blast can satisfy the haptics check.
        platform.haptics.clear();
        auto& bomb = Play<FxBombExplosion>(FxType::fx_BombExplosion, {kOrigin.x, kOrigin.y, 0.0f}, Human(),
                                           0.8f, false);
        // The radius has to be in place before ToExplosion, which applies push and damage at once:
        // the checks below run without another frame.
        bomb.radius = c.radius;
        bomb.ToExplosion();
        EXPECT_EQ(glm::length(Velocity(Bot(1))) > 0.5f, c.pushed) << c.what;
        EXPECT_EQ(Bot(1).currentHealth() < 3, c.hurt) << c.what;
        EXPECT_EQ(Human().currentHealth(), 3) << c.what << ": the owner is never hurt by its bomb";
        // Expected in every row, even with radius 0, so the pulse does not depend on anyone being
        // reached.
        EXPECT_NE(std::find(platform.haptics.begin(), platform.haptics.end(), "light"),
                  platform.haptics.end())
            << c.what << ": the player feels its bomb";
    }
}

// The same blast at the same distance is run twice with only the owner changed. The push to the
// right stays; the health goes from 3 to 2 only when the bomb belongs to the bot.
TEST_F(EffectsTest, TheBombsOwnerIsPushedButNotHurt) {
    Place(Human(), {1.0f, 0.0f});
    Step(1);
    Play<FxBombExplosion>(FxType::fx_BombExplosion, {kOrigin.x, kOrigin.y, 0.0f}, Bot(1));
    EXPECT_GT(Velocity(Human()).x, 0.5f);
    EXPECT_EQ(Human().currentHealth(), 2) << "the human is not the owner here";
    Fresh();
    Place(Human(), {1.0f, 0.0f});
    Step(1);
    Play<FxBombExplosion>(FxType::fx_BombExplosion, {kOrigin.x, kOrigin.y, 0.0f}, Human());
    EXPECT_GT(Velocity(Human()).x, 0.5f);
    EXPECT_EQ(Human().currentHealth(), 3);
}

// The three effects go off in turn on one holder, so the health carries over: 3 after the bomb, 2
// after the lava. The ice is judged by the frozen flag instead.
TEST_F(EffectsTest, ABlackHoleShieldSparesFromBombsOnly) {
    PlayerController& holder = Bot(1);
    GiveSkill(holder, PasstiveSkillType::BlackHoleShield);
    const glm::vec3 at = PositionOf(holder);
    Play<FxBombExplosion>(FxType::fx_BombExplosion, at, Human());
    EXPECT_EQ(holder.currentHealth(), 3) << "bomb";
    Play<FxLavalExplosion>(FxType::fx_LavalExplosion, at, Human());
    // Lava and ice act on characters found inside their area while frames run, unlike the bomb, so
    // they need steps before the check.
    Step(2);
    EXPECT_EQ(holder.currentHealth(), 2) << "lava";
    Play<Fx_CircleExplosion>(FxType::fx_circleExplosion, at, Human());
    Step(2);
    EXPECT_TRUE(holder.isBeForzenNow) << "ice";
}

// A pooled explosion armed by one owner and later by another hurts the first like anyone else.
TEST_F(EffectsTest, APooledLavaReusedForAnotherOwnerHurtsTheFirst) {
    // The second owner is moved far away so that only the human stands in the lava.
    Place(Bot(2), {20.0f, 0.0f});
    Step(1);
    // The address is kept to recognise the object later; a pooled effect is switched off, not
    // destroyed.
    engine::GameObject* first =
        &Play<FxLavalExplosion>(FxType::fx_LavalExplosion, PositionOf(Human()), Human(), 0.5f).gameObject();
    Step(2);
    EXPECT_EQ(Human().currentHealth(), 3) << "its owner walks through it";
    // Together with the two frames above this passes the 0.5 s play time, so the lava is back in
    // the pool.
    StepSeconds(0.6);
    ASSERT_EQ(Fx().IdleCount(FxType::fx_LavalExplosion), 1u);
    auto& again = Play<FxLavalExplosion>(FxType::fx_LavalExplosion, PositionOf(Human()), Bot(2), 0.5f);
    // Without the same object the health check below would say nothing about an owner left over
    // from the first use.
    ASSERT_EQ(&again.gameObject(), first) << "the pooled copy";
    Step(2);
    EXPECT_EQ(Human().currentHealth(), 2);
}

// An icy area switched off with a character inside lets it go.
TEST_F(EffectsTest, ACircleFreezeLiftsWhenTheAreaGoes) {
    PlayerController& victim = Bot(1);
    Play<Fx_CircleExplosion>(FxType::fx_circleExplosion, PositionOf(victim), Human(), 1.0f);
    Step(2);
    ASSERT_TRUE(victim.isBeForzenNow);
    // The freeze shows in two places, the flag and the speed factor, and both have to be undone
    // when the area goes.
    EXPECT_FLOAT_EQ(victim.addSpeedFact, PlayerController::SpeedFrozenFact);
    StepSeconds(1.1);  // back into the pool, the victim still standing there
    EXPECT_FALSE(victim.isBeForzenNow);
    EXPECT_GT(victim.addSpeedFact, PlayerController::SpeedFrozenFact);

    // Frozen by an area and killed inside it: the next life starts unfrozen and may boost.
    victim.SetAreaFrozen(true);
    // No area is around to lift this freeze, so Initialize itself has to clear it.
    victim.Initialize(false, true);
    EXPECT_FALSE(victim.isBeForzenNow);
    victim.AddMoveSpeed(nullptr);
    EXPECT_TRUE(victim.isSpeedUsing);
}

}  // namespace
