// A thrown weapon's life in the shipped arena: its time-out, the kinds that pass through characters,
// the throw lock, capture by a black-hole shield and the snow trail of a frozen throw.

#include "match/CombatFixture.h"
#include "weapons/FxFire.h"

namespace {

using testsupport::CombatFixture;

class ThrownWeaponTest : public CombatFixture {
  protected:
    BaseWeapon& FirstWeapon(PlayerController& p) { return *p.weapons()[0].Get(); }
    /// Launches `w` far across empty ground and returns the seconds until its flight ends.
    double SecondsToTimeOut(BaseWeapon& w, float flyTime) {
        w.gameObject().SetActive(true);
        w.Initialize(AdditionalEffect::None);
        w.Fly({kOrigin.x, kOrigin.y - 20.0f, 0.0f}, flyTime, false);
        int frames = 0;
        // isDeath marks the end of the flight. The cap of 600 frames makes a flight that does not
        // end return 10.0, which fails the caller's comparison instead of hanging the test.
        while (!w.isDeath && frames < 600) {
            Step(1);
            ++frames;
        }
        return frames / 60.0;
    }
    int TrailsUnder(BaseWeapon& w) {
        return static_cast<int>(w.gameObject().GetComponentsInChildren<FxFire>(true).size());
    }
};

TEST_F(ThrownWeaponTest, TheFirstFlightTimesOutAfterTheTemplatesTimeAndLaterOnesAfterThePreviousFlight) {
    Place(Bot(1), {10.0f, 20.0f});
    Place(Bot(2), {-10.0f, 20.0f});
    BaseWeapon& w = FirstWeapon(Human());
    // Row order matters, because all four flights use the same weapon. After the first, a row
    // expects the flyTime of the row above: the throw with 0.7 ends after 0.3, the next after 0.7.
    // The first flight has no predecessor and expects 1.0.
    const struct {
        float flyTime;
        double timeOut;
    } flights[] = {{0.3f, 1.0}, {0.7f, 0.3}, {0.5f, 0.7}, {0.5f, 0.5}};
    for (const auto& f : flights) {
        EXPECT_NEAR(SecondsToTimeOut(w, f.flyTime), f.timeOut, 1.5 / 60.0) << f.flyTime;
        StepSeconds(1.0);  // the fade runs out
    }
}

TEST_F(ThrownWeaponTest, AKindWithoutHitEffectPassesThroughSeveralCharacters) {
    Arm(Human(), WEAPONTYPE::Windmill);
    Place(Bot(1), {3.0f, 0.0f});
    Place(Bot(2), {6.0f, 0.0f});
    Step(1);
    ThrowAt(Human(), {10.0f, 0.0f});
    StepSeconds(0.4);
    EXPECT_EQ(Bot(1).currentHealth(), 2);
    EXPECT_EQ(Bot(2).currentHealth(), 2);
    ASSERT_EQ(Flying(Human()).size(), 1u) << "it flies on after both hits";
    EXPECT_FALSE(Flying(Human())[0]->isDeath);
    StepSeconds(0.7);
    // After 1.1 s in all, the weapon may have left the list or still be in it, marked isDeath. The
    // emptiness test comes first so that [0] is not read from an empty list.
    EXPECT_TRUE(Flying(Human()).empty() || Flying(Human())[0]->isDeath) << "it ends by its time-out";
}

TEST_F(ThrownWeaponTest, NoSecondThrowUntilTheLastWeaponOfTheThrowEnds) {
    Place(Bot(1), {10.0f, 20.0f});
    Place(Bot(2), {-10.0f, 20.0f});
    // Waits, tries a throw and tells from a change of currentKnifeIndex whether it was accepted.
    // The waits add up: the tries come at about 0, 0.2, 0.7 and 1.05 s, so the two refused ones
    // must not restart the lock.
    auto throwsAfter = [&](double seconds) {
        StepSeconds(seconds);
        const int before = Human().currentKnifeIndex;
        ThrowAt(Human(), {0.0f, -10.0f});
        return Human().currentKnifeIndex != before;
    };
    EXPECT_TRUE(throwsAfter(0.0));
    EXPECT_FALSE(throwsAfter(0.2)) << "flying";
    EXPECT_FALSE(throwsAfter(0.5)) << "landed";
    EXPECT_TRUE(throwsAfter(0.35)) << "its time-out ended the throw";
}

TEST_F(ThrownWeaponTest, ACapturedBombNeverExplodes) {
    Arm(Human(), WEAPONTYPE::Bomb);
    Place(Bot(1), {0.0f, -8.0f});
    Expose(Bot(1), 3);
    Step(1);
    // The aim point is the bot's own position, so a blast there would show in its health.
    ThrowAt(Human(), {0.0f, -8.0f});
    StepSeconds(0.1);
    ASSERT_EQ(Flying(Human()).size(), 1u);
    Flying(Human())[0]->DisableKnifAtBlackHole();
    StepSeconds(1.0);
    EXPECT_EQ(Bot(1).currentHealth(), 3) << "no blast at the target";
    EXPECT_TRUE(Flying(Human()).empty());
    EXPECT_FALSE(Human().isFire) << "the capture ended the throw";
}

TEST_F(ThrownWeaponTest, AFrozenThrowThatMissesTakesItsTrailAlongAndTheNextThrowHasNone) {
    Place(Bot(1), {10.0f, 20.0f});
    Place(Bot(2), {-10.0f, 20.0f});
    GiveActive(Human(), ActiveSkillType::Frozen);
    BaseWeapon& frozen = *Human().weapons()[0].Get();
    ThrowAt(Human(), {0.0f, -10.0f});
    Step(2);
    EXPECT_EQ(frozen.Additional(), AdditionalEffect::FrozenMove);
    EXPECT_EQ(TrailsUnder(frozen), 1) << "the snow trail follows the frozen throw";
    StepSeconds(2.0);  // it lands, times out and fades
    EXPECT_FALSE(frozen.fxFire);
    EXPECT_EQ(TrailsUnder(frozen), 0);
    // Round the ring until the same instance is thrown again, without the skill.
    for (int i = 1; i < PlayerController::kRingSize; ++i) {
        // The frozen throw used slot 0, so kRingSize - 1 more throws bring the ring back to it: a
        // ring of 4 would need three here, then the one below. The 1.8 s wait lets a throw end, or
        // the next would be refused and the count would slip.
        ThrowAt(Human(), {0.0f, -10.0f});
        StepSeconds(1.8);
    }
    ThrowAt(Human(), {0.0f, -10.0f});
    Step(2);
    EXPECT_EQ(frozen.Additional(), AdditionalEffect::None);
    EXPECT_EQ(TrailsUnder(frozen), 0) << "an ordinary throw shows no snow";
}

TEST_F(ThrownWeaponTest, SettingTheCarriedEffect) {
    BaseWeapon& w = FirstWeapon(Human());
    // AddAtk comes both first and last on the same weapon: atk must fall back from 2 to 1 in
    // between and return to exactly 2.
    const struct {
        AdditionalEffect effect;
        int atk;
        const char* shown;
    } cases[] = {{AdditionalEffect::AddAtk, 2, "fx_AddAtk"},
                 {AdditionalEffect::None, 1, "fx_Nor"},
                 {AdditionalEffect::FrozenMove, 1, "fx_Frozen"},
                 {AdditionalEffect::AddAtk, 2, "fx_AddAtk"}};
    for (const auto& c : cases) {
        w.SetAdditional(c.effect);
        EXPECT_EQ(w.atk, c.atk);
        // All three effects are checked, so one left on from the previous row fails too.
        for (const char* name : {"fx_Nor", "fx_AddAtk", "fx_Frozen"})
            EXPECT_EQ(w.gameObject().Find(name)->activeSelf(), std::string(name) == c.shown) << name;
    }
}

}  // namespace
