/*
 * Checks how a character in a running match reacts to changes of score, health, kill streak and
 * skin, and what happens when it is killed. The calls go straight to PlayerController, and the
 * results are read from its state, its child objects and the sounds recorded by the context. The
 * fixture starts the match first and then clears those sounds, so a test sees just the ones it
 * caused. Respawn and the removal of old weapons need stepped time.
 */
#include "engine/core/GameObject.h"
#include "match/MatchFixture.h"
#include "weapons/BaseWeapon.h"

#include <string>
#include <vector>

namespace {

using testsupport::MatchFixture;

class PlayerControllerTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Build();
        gm->StartGame();
        ctx->sounds.clear();
    }
    PlayerController& Bot() { return *gm->Roster()[1]; }
};

TEST_F(PlayerControllerTest, ScoreRaisesTheLevelAndNeverLowersIt) {
    PlayerController& h = Human();
    const auto* levels = Singleton<GameCfg>::Instance().LevelCfg();
    ASSERT_NE(levels, nullptr);
    // A row's Exp is the score at which its level is left, so exp1 ends level 1 and exp2 ends
    // level 2.
    const int exp1 = (*levels)[0].Exp, exp2 = (*levels)[1].Exp;
    h.EatFood(exp1 - 1);
    EXPECT_EQ(h.curLevel(), 1);
    EXPECT_FLOAT_EQ(h.SliderExpValueToNext(), static_cast<float>(exp1 - 1) / static_cast<float>(exp1));
    // Brings the total to exactly exp2. With thresholds of 10 and 30 the meals would be 9 and 21,
    // and 30 points mean level 3.
    h.EatFood(exp2 - exp1 + 1);  // straight past level 2
    EXPECT_EQ(h.curLevel(), 3);
    EXPECT_EQ(h.SliderMinValue, exp2);
    // Two levels gained in one meal make one sound.
    EXPECT_EQ(ctx->sounds, (std::vector<std::string>{"Upgrade"}));
    h.SetCurrentScore(0);
    EXPECT_EQ(h.curLevel(), 3) << "a lower score keeps the level";
    EXPECT_GT(h.currentPlayerSize, h.settings().defaultPlayerSize);

    h.SetCurrentScore(300000);
    EXPECT_EQ(h.curLevel(), 10);
    EXPECT_FLOAT_EQ(h.SliderExpValueToNext(), 1.0f) << "level 10 shows a full bar";
    // The size bonuses of ten levels must not take the character past its largest size.
    EXPECT_LE(h.currentPlayerSize, h.settings().maxPlayerSize);
}

TEST_F(PlayerControllerTest, ScoreClampsAtTheCapOnTheNextMeal) {
    // The score before the meal is what is tested against the cap. 999994 is still below it, so
    // the full 10 is added and the result overshoots to 1000004; the next meal finds it above the
    // cap and sets it to 999999.
    const struct {
        int start, meal, expected;
    } cases[] = {{999999, 10, 999999}, {999994, 10, 1000004}, {1000004, 10, 999999}};
    for (const auto& c : cases) {
        Human().SetCurrentScore(c.start);
        Human().EatFood(c.meal);
        EXPECT_EQ(Human().currentScore(), c.expected) << c.start;
    }
}

TEST_F(PlayerControllerTest, HealthCapsForBotAndHuman) {
    // The human's limit comes from the attributes and can vary, while a bot's is fixed at four.
    const int cap = Singleton<AttributesManager>::Instance().HealthCap();
    ASSERT_GT(cap, 0);
    Bot().SetCurrentHealth(7);
    EXPECT_EQ(Bot().currentHealth(), 4);
    Human().SetCurrentHealth(cap + 3);
    EXPECT_EQ(Human().currentHealth(), cap);

    Human().SetCurrentHealth(1);
    Human().IncreaseHealth();
    EXPECT_EQ(Human().currentHealth(), 2);
    // Brings the row of hearts in line with the health. With 2 health, the hearts at index 0 and 1
    // show and the one at index 2 is hidden.
    Human().CheckHealth();
    const engine::GameObject* hearts = Human().gameObject().Find("hearts");
    ASSERT_NE(hearts, nullptr);
    EXPECT_TRUE(hearts->GetChild(1)->activeSelf());
    EXPECT_FALSE(hearts->GetChild(2)->activeSelf());
    Bot().SetCurrentHealth(4);
    for (int i = 0; i < 3; ++i)
        Bot().IncreaseHealth();
    EXPECT_EQ(Bot().currentHealth(), 4) << "a bot never holds more than four";
}

TEST_F(PlayerControllerTest, KillStreakSoundsEscalateAndRepeatTheLast) {
    // Runs two past the fifth sound, to show that longer streaks stay on the last one.
    for (int streak = 1; streak <= 7; ++streak)
        Human().SetContinuKillCount(streak);
    EXPECT_EQ(ctx->sounds,
              (std::vector<std::string>{"Kill1", "Kill2", "Kill3", "Kill4", "Kill5", "Kill5", "Kill5"}));
    ctx->sounds.clear();
    Bot().SetContinuKillCount(1);
    EXPECT_TRUE(ctx->sounds.empty()) << "only the human hears its streak";
}

TEST_F(PlayerControllerTest, ASkinChangeRebuildsTheRing) {
    PlayerController& h = Human();
    // A copy, because the skin change replaces the contents of the character's own list. The weak
    // references let the test see later that the old weapons are gone.
    const std::vector<engine::WeakRef<BaseWeapon>> before = h.weapons();
    ASSERT_EQ(before.size(), 8u);
    const WEAPONTYPE weapon = h.WeaponType();
    // Picks whichever skin is not worn, so that this is a real change.
    h.SetSkinType(h.SkinType() == SKINTYPE::Skin1 ? SKINTYPE::Skin2 : SKINTYPE::Skin1);
    ASSERT_EQ(h.weapons().size(), 8u);
    EXPECT_EQ(h.WeaponType(), weapon);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NE(h.weapons()[i].Get(), before[i].Get()) << "fresh instances";
    // The old weapons are destroyed with the frame, so their references are not expected to be
    // empty before it.
    Step(1);
    for (const auto& old : before)
        EXPECT_FALSE(old) << "the old ring is gone";
    int shown = 0;
    for (const auto& w : h.weapons())
        shown += w->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the first weapon sits in the hand";
    EXPECT_EQ(h.weapons()[0]->gameObject().parent(), h.handTransform());
}

TEST_F(PlayerControllerTest, RespawnKeepsHalfTheScore) {
    // An odd score shows the rounding: 301 / 2 is 150 in whole numbers. The second flag decides
    // between keeping half and starting from zero.
    Human().SetCurrentScore(301);
    Human().Initialize(false, true);
    EXPECT_EQ(Human().currentScore(), 150);
    Human().Initialize(false, false);
    EXPECT_EQ(Human().currentScore(), 0);
}

TEST_F(PlayerControllerTest, AKillPaysTheKillerAndTheVictimRespawns) {
    PlayerController& victim = Bot();
    // The match has only just begun, so the spawn shield is taken off by hand before the hit.
    victim.isHaveShield = false;
    victim.SetCurrentScore(200);
    victim.SetCurrentHealth(1);
    Human().SetCurrentScore(0);
    // One point of damage against one point of health kills at once, and the killer is paid 200 /
    // 4 = 50 within the same call.
    victim.TakingDamage(&Human(), 1);
    EXPECT_TRUE(victim.isDeath);
    EXPECT_EQ(Human().killCounter, 1);
    EXPECT_EQ(Human().currentScore(), 50) << "a quarter of the victim's score";
    EXPECT_EQ(Zanth::UserData::Instance().SelfData().TotalKill, 1);
    // The victim is switched off by 1.5 s after the kill and must be back by 3.1 s.
    StepSeconds(1.5);
    EXPECT_FALSE(victim.gameObject().activeSelf());
    StepSeconds(1.6);
    EXPECT_TRUE(victim.gameObject().activeSelf()) << "back 1.5 s after the death animation";
    EXPECT_FALSE(victim.isDeath);
    EXPECT_LT(victim.currentScore(), 100) << "no half score kept: a bot's score is reset by the mode step";
}

}  // namespace
