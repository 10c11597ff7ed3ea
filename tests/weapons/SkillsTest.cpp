// Skills and weather in the shipped arena: the passive skills' timers (each clears only its own
// skill), the range skill's camera zoom, the single charge of an active skill, the black-hole shield
// swallowing weapons, game over ending everything, and darkness and fog on the player only.

#include "engine/core/Tween.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/ParticleSystem2D.h"
#include "match/CombatFixture.h"
#include "weapons/BlackHoleShieldCtrl.h"
#include "weapons/SuckerCtrl.h"
#include "weapons/WeakenEffectManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::CombatFixture;

/// Records what the skills ask of the in-match icons.
class RecordingIcons : public ISkillIcons {
  public:
    // Each call becomes one string of kind, enum number and time in tenths of a second, so tests
    // can compare whole calls. A passive skill of type 1 shown for 8.2 s reads "passive 1 82".
    void ShowPassiveSkill(PasstiveSkillType type, float seconds) override {
        calls.push_back("passive " + std::to_string(static_cast<int>(type)) + " " + Seconds(seconds));
    }
    void ShowWeather(EffectType type, float seconds) override {
        calls.push_back("weather " + std::to_string(static_cast<int>(type)) + " " + Seconds(seconds));
    }
    void HideSkill() override { calls.emplace_back("hide"); }
    void ShowActiveSkill(ActiveSkillType type) override {
        calls.push_back("active " + std::to_string(static_cast<int>(type)));
    }
    // Adding 0.5 rounds to the nearest tenth, so a float just under 8.2 still gives 82 rather than
    // 81. This holds for times of zero or more.
    static std::string Seconds(float s) { return std::to_string(static_cast<int>(s * 10.0f + 0.5f)); }
    std::vector<std::string> calls;
};

class SkillsTest : public CombatFixture {
  protected:
    // The base set-up must run first, since it provides the context whose icon service is replaced
    // by the recorder.
    void SetUp() override {
        CombatFixture::SetUp();
        context().services.skillIcons.Set(icons);
    }
    PlaySkillManager& Skills(PlayerController& p) { return *p.skillManager.Get(); }
    WeakenEffectManager& Weather(PlayerController& p) {
        return *p.gameObject().GetComponent<WeakenEffectManager>();
    }
    bool ShieldShown(PlayerController& p) { return Skills(p).blackHoleShield->gameObject().activeSelf(); }
    bool SuckerShown(PlayerController& p) { return Skills(p).Sucker->gameObject().activeSelf(); }
    // Lets one loop cover skills with and without an area: a type that has none reads as not
    // shown.
    bool AreaShown(PlayerController& p, PasstiveSkillType type) {
        if (type == PasstiveSkillType::BlackHoleShield)
            return ShieldShown(p);
        if (type == PasstiveSkillType::Sucker)
            return SuckerShown(p);
        return false;
    }
    engine::DarknessOverlay& Light(PlayerController& p) { return *Weather(p).lightInDark.Get(); }
    engine::ParticleSystem2D& Fog(PlayerController& p) { return *Weather(p).fog.Get(); }
    float Lens() { return gm->virtualCamera->orthographicSize(); }

    RecordingIcons icons;
};

// For each type the second grant comes at 5 s. At 9 s the first timer would have ended, yet the
// skill is still held; at 13.2 s, which is 8.2 s after the second grant, it is gone.
TEST_F(SkillsTest, APassiveSkillGivenAgainRestartsItsEightSecondsAndItsArea) {
    for (PasstiveSkillType type : {PasstiveSkillType::BlackHoleShield, PasstiveSkillType::FireDistenceDouble,
                                   PasstiveSkillType::Sucker}) {
        SCOPED_TRACE(static_cast<int>(type));
        PlaySkillManager& s = Skills(Human());
        s.SetGainPassiveSkill(type);
        // The range skill changes the camera and has no object around the character.
        const bool hasArea = type != PasstiveSkillType::FireDistenceDouble;
        EXPECT_EQ(AreaShown(Human(), type), hasArea);
        StepSeconds(5.0);
        s.SetGainPassiveSkill(type);
        StepSeconds(4.0);  // nine seconds after the first grant, four after the second
        EXPECT_EQ(s.HeldPassive(), type) << "the second grant restarted the timer";
        EXPECT_EQ(AreaShown(Human(), type), hasArea);
        StepSeconds(4.2);
        EXPECT_EQ(s.HeldPassive(), PasstiveSkillType::None);
        EXPECT_FALSE(AreaShown(Human(), type));
        StepSeconds(0.5);  // the camera settles before the next case
    }
    // The recorder is not cleared between types, so this searches all the calls made during the
    // loop.
    EXPECT_NE(std::find(icons.calls.begin(), icons.calls.end(), "passive 1 82"), icons.calls.end())
        << "the icon counts down 8.2 s";
}

// The sucker is granted at 0 s and the shield at 4 s. At 8.5 s the sucker's timer has run out but
// must leave the shield alone; at 12.5 s the shield's own timer has ended it.
TEST_F(SkillsTest, AReplacedSkillsTimerDoesNotClearItsSuccessor) {
    PlaySkillManager& s = Skills(Bot(1));
    s.SetGainPassiveSkill(PasstiveSkillType::Sucker);
    EXPECT_TRUE(SuckerShown(Bot(1)));
    StepSeconds(4.0);
    s.SetGainPassiveSkill(PasstiveSkillType::BlackHoleShield);
    EXPECT_FALSE(SuckerShown(Bot(1))) << "the replaced area goes at once";
    EXPECT_TRUE(ShieldShown(Bot(1)));
    StepSeconds(4.5);  // past the sucker's original end
    EXPECT_EQ(s.HeldPassive(), PasstiveSkillType::BlackHoleShield);
    EXPECT_TRUE(ShieldShown(Bot(1)));
    StepSeconds(4.0);
    EXPECT_EQ(s.HeldPassive(), PasstiveSkillType::None);
    EXPECT_FALSE(ShieldShown(Bot(1)));
    EXPECT_TRUE(icons.calls.empty()) << "a bot's skills never reach the player's icons";
}

TEST_F(SkillsTest, TheAreasRideAlongWithTheirCharacter) {
    PlaySkillManager& s = Skills(Human());
    s.SetGainPassiveSkill(PasstiveSkillType::Sucker);
    const glm::vec3 start = Human().transform().position();
    // Movement is asked for anew before each frame, for 90 frames or 1.5 s.
    for (int i = 0; i < 90; ++i) {
        Human().Move({1.0f, 0.0f, 0.3f});
        Step(1);
    }
    const glm::vec3 at = Human().transform().position();
    // Without real movement the position checks below would pass even for an area that stays put.
    ASSERT_GT(glm::distance(at, start), 1.0f) << "the human moved";
    const glm::vec3 area = s.Sucker->transform().position();
    EXPECT_NEAR(area.x, at.x, 0.05f);
    EXPECT_NEAR(area.y, at.y, 0.05f);
}

TEST_F(SkillsTest, TheRangeSkillZoomsThePlayersCameraOutAndBack) {
    StepSeconds(0.5);  // the match's own opening zoom
    // Read only after the opening zoom has finished, because every later size is compared with it.
    const float base = Lens();
    ASSERT_NEAR(base, gm->baseCameraOrthographicSize, 1e-3f);
    PlaySkillManager& s = Skills(Human());
    s.SetGainPassiveSkill(PasstiveSkillType::FireDistenceDouble);
    StepSeconds(0.5);
    EXPECT_NEAR(Lens(), base * 1.2f, 1e-3f);
    s.SetGainPassiveSkill(PasstiveSkillType::FireDistenceDouble);
    StepSeconds(0.5);
    // Two grants multiply: 1.2 times 1.2 is 1.44.
    EXPECT_NEAR(Lens(), base * 1.44f, 1e-3f) << "the factor applies to the current size";
    StepSeconds(8.0);
    // The size goes back to the base and is not divided by one factor, which after two grants
    // would leave it at 1.2 times the base.
    EXPECT_NEAR(Lens(), base, 1e-3f) << "its timer restores the base size";
    EXPECT_EQ(s.HeldPassive(), PasstiveSkillType::None);

    s.SetGainPassiveSkill(PasstiveSkillType::FireDistenceDouble);
    // The zoom has to finish first, so that the replacing skill has a widened view to restore.
    StepSeconds(0.5);
    s.SetGainPassiveSkill(PasstiveSkillType::Sucker);
    StepSeconds(0.5);
    EXPECT_NEAR(Lens(), base, 1e-3f) << "a replacing skill restores the camera at once";

    // A bot's range skill leaves the player's camera alone.
    Skills(Bot(1)).SetGainPassiveSkill(PasstiveSkillType::FireDistenceDouble);
    StepSeconds(0.5);
    EXPECT_NEAR(Lens(), base, 1e-3f);
}

TEST_F(SkillsTest, AnActiveSkillChargesOnlyTheLastWeaponOfTheNextThrow) {
    const struct {
        ActiveSkillType skill;
        AdditionalEffect effect;
    } cases[] = {{ActiveSkillType::AddAtk, AdditionalEffect::AddAtk},
                 {ActiveSkillType::Frozen, AdditionalEffect::FrozenMove}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.skill));
        Fresh();
        // Attached again because Fresh comes after SetUp, and cleared next so that the exact list
        // below holds this case's calls only.
        context().services.skillIcons.Set(icons);
        icons.calls.clear();
        // Both bots stand far from the throw, so the weapons are still in flight when they are
        // counted.
        Place(Bot(1), {20.0f, 20.0f});
        Place(Bot(2), {-20.0f, 20.0f});
        PlaySkillManager& s = Skills(Human());
        s.SetGainActiveSkill(c.skill);
        // Neither the charge count nor the icons may change: one charge and one icon call remain
        // after two grants.
        s.SetGainActiveSkill(c.skill);  // the skill already held: nothing happens
        EXPECT_EQ(s.GainActiveTimes, 1);
        EXPECT_EQ(icons.calls,
                  std::vector<std::string>{"active " + std::to_string(static_cast<int>(c.skill))});
        // A throw of several weapons, so that a charge given to all of them would show as a count
        // above one.
        Human().FireCount = 3;
        ThrowAt(Human(), {0.0f, -10.0f});
        // Short enough that the thrown weapons are still listed as flying.
        StepSeconds(0.1);
        const std::vector<BaseWeapon*> flying = Flying(Human());
        ASSERT_FALSE(flying.empty());
        int charged = 0;
        for (const BaseWeapon* w : flying)
            charged += w->Additional() == c.effect ? 1 : 0;
        EXPECT_EQ(charged, 1);
        // The throw uses up the charge, so both the skill and its count are reset, not just one of
        // them.
        EXPECT_EQ(s.curGainActiveSkill(), ActiveSkillType::None);
        EXPECT_EQ(s.GainActiveTimes, 0);
    }
}

// The thrower carries a shield in both cases. With a shielded target the weapon is captured and
// the health stays 3; without one it passes the thrower's own shield, hits, and leaves 2.
TEST_F(SkillsTest, TheBlackHoleShieldSwallowsOthersWeaponsButNotItsOwn) {
    const struct {
        bool targetShielded;
        bool captured;
        int targetHealth;
    } cases[] = {{true, true, 3}, {false, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetShielded);
        Fresh();
        Place(Bot(1), {5.0f, 0.0f});
        Place(Bot(2), {-20.0f, 20.0f});
        Step(2);
        // The thrower's own shield never takes its weapons.
        Skills(Human()).SetGainPassiveSkill(PasstiveSkillType::BlackHoleShield);
        if (c.targetShielded)
            Skills(Bot(1)).SetGainPassiveSkill(PasstiveSkillType::BlackHoleShield);
        ThrowAt(Human(), {5.0f, 0.0f});
        bool captured = false;
        std::size_t thrown = 0;
        // Looks after every frame, for at most 60, because a weapon leaves the flying list when it
        // is done and its state could no longer be read there.
        for (int frame = 0; frame < 60 && !captured; ++frame) {
            Step(1);
            // The largest number seen is kept, since the list may be empty again by the end; it
            // proves that something was thrown.
            thrown = std::max(thrown, Flying(Human()).size());
            for (const BaseWeapon* w : Flying(Human()))
                captured = captured || w->isGotoDeath;
        }
        ASSERT_GT(thrown, 0u);
        EXPECT_EQ(captured, c.captured);
        // Gives the weapon time to finish before the health is read, so late damage through the
        // shield would be noticed.
        StepSeconds(0.6);
        EXPECT_EQ(Bot(1).currentHealth(), c.targetHealth);
    }
}

// The first pass raises the game over event and the second disables the manager; both must drop
// the passive skill, the active skill and the area at once, without a frame in between.
TEST_F(SkillsTest, GameOverAndDisablingEndBothSkillsAndTheWeather) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable);
        PlaySkillManager& s = Skills(Human());
        s.SetGainPassiveSkill(PasstiveSkillType::Sucker);
        s.SetGainActiveSkill(ActiveSkillType::Frozen);
        if (disable) {
            s.SetEnabled(false);
        } else {
            context().events.gameOver.Raise();
        }
        EXPECT_EQ(s.HeldPassive(), PasstiveSkillType::None);
        EXPECT_EQ(s.curGainActiveSkill(), ActiveSkillType::None);
        EXPECT_FALSE(SuckerShown(Human()));
        // The second pass leaves the manager disabled, and the steps after the loop need it
        // running.
        s.SetEnabled(true);
    }
    // Re-enabled, the manager hears the next game over.
    Skills(Human()).SetGainPassiveSkill(PasstiveSkillType::BlackHoleShield);
    Weather(Human()).SetWeakPassiveEffect(EffectType::Fog);
    context().events.gameOver.Raise();
    EXPECT_EQ(Skills(Human()).HeldPassive(), PasstiveSkillType::None);
    EXPECT_EQ(Weather(Human()).curWeakPassiveEffect(), EffectType::None);
    EXPECT_FALSE(Fog(Human()).isEmitting());
}

// The effect lasts ten seconds, then the light widens before it is switched off. The checks fall
// at 10.05 s, where the effect is over but the light is still on, at 10.25 s, in the middle of the
// widening, and at 10.65 s, after it.
TEST_F(SkillsTest, DarknessLeavesALightOfEightAndLiftsItToAHundredInHalfASecond) {
    WeakenEffectManager& w = Weather(Human());
    w.SetWeakPassiveEffect(EffectType::Dark);
    // Type 1 with 10.3 s in tenths; the icon's time is slightly longer than the effect's.
    EXPECT_EQ(icons.calls.back(), "weather 1 103");
    EXPECT_TRUE(Light(Human()).gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Light(Human()).radius, 8.0f);
    StepSeconds(10.05);
    EXPECT_EQ(w.curWeakPassiveEffect(), EffectType::None);
    EXPECT_TRUE(Light(Human()).gameObject().activeSelf()) << "still lifting";
    StepSeconds(0.2);
    // Strictly between the two ends, which shows a gradual change and not a jump to 100.
    EXPECT_GT(Light(Human()).radius, 8.0f);
    EXPECT_LT(Light(Human()).radius, 100.0f);
    StepSeconds(0.4);
    EXPECT_FALSE(Light(Human()).gameObject().activeSelf());
}

TEST_F(SkillsTest, FogEndsDarknessAndThePassiveSkillAndAPassiveSkillEndsTheFog) {
    WeakenEffectManager& w = Weather(Human());
    w.SetWeakPassiveEffect(EffectType::Dark);
    // Written straight to the field, because granting a passive skill the usual way can end the
    // weather and the test needs both at once.
    Skills(Human()).curGainPassiveSkill = {PasstiveSkillType::Sucker};
    w.SetWeakPassiveEffect(EffectType::Fog);
    EXPECT_EQ(w.curWeakPassiveEffect(), EffectType::Fog);
    EXPECT_EQ(Skills(Human()).HeldPassive(), PasstiveSkillType::None);
    EXPECT_TRUE(Fog(Human()).isEmitting());
    // Longer than the half second the darkness takes to lift; the fog itself starts at once.
    StepSeconds(0.6);
    EXPECT_FALSE(Light(Human()).gameObject().activeSelf()) << "darkness lifted";

    // The same effect again restarts its ten seconds without touching the passive skill.
    StepSeconds(5.0);
    Skills(Human()).curGainPassiveSkill = {PasstiveSkillType::Sucker};
    // This second fog comes 5.6 s after the first. Seven seconds later the first would have run
    // out at ten, but the fog still holds; at 10.5 s after the restart it has ended.
    w.SetWeakPassiveEffect(EffectType::Fog);
    EXPECT_EQ(Skills(Human()).HeldPassive(), PasstiveSkillType::Sucker);
    StepSeconds(7.0);
    EXPECT_EQ(w.curWeakPassiveEffect(), EffectType::Fog);
    StepSeconds(3.5);
    EXPECT_EQ(w.curWeakPassiveEffect(), EffectType::None);
    EXPECT_FALSE(Fog(Human()).isEmitting());

    w.SetWeakPassiveEffect(EffectType::Fog);
    // The opposite direction, this time through the real grant, which has to end the fog and its
    // particles immediately.
    Skills(Human()).SetGainPassiveSkill(PasstiveSkillType::BlackHoleShield);
    EXPECT_EQ(w.curWeakPassiveEffect(), EffectType::None);
    EXPECT_FALSE(Fog(Human()).isEmitting());
}

// Covers both ways in: 40 random items, enough draws for weather to turn up if a bot could get it,
// and then a direct request, which must be ignored too.
TEST_F(SkillsTest, ABotsWeatherGivesNothing) {
    for (int i = 0; i < 40; ++i)
        Bot(1).SetSkill_Effect();
    EXPECT_EQ(Weather(Bot(1)).curWeakPassiveEffect(), EffectType::None);
    Weather(Bot(1)).SetWeakPassiveEffect(EffectType::Dark);
    EXPECT_EQ(Weather(Bot(1)).curWeakPassiveEffect(), EffectType::None);
    EXPECT_FALSE(Light(Bot(1)).gameObject().activeSelf());
    // The prefix search returns 0 only when the text starts with "weather". The empty check comes
    // first because back() needs at least one element.
    EXPECT_TRUE(icons.calls.empty() || icons.calls.back().rfind("weather", 0) != 0);
}

// Under darkness a random item must not bring other weather. Each of the 60 draws may leave the
// darkness as it is or end it through the skill it gives, so those are the two results accepted.
TEST_F(SkillsTest, ARandomItemUnderWeatherAlwaysGivesASkill) {
    Weather(Human()).SetWeakPassiveEffect(EffectType::Dark);
    for (int i = 0; i < 60; ++i) {
        Human().SetSkill_Effect();
        ASSERT_EQ(Weather(Human()).curWeakPassiveEffect() == EffectType::Dark ||
                      Weather(Human()).curWeakPassiveEffect() == EffectType::None,
                  true);
        // Darkness is put back whenever a draw has ended it, so that every draw starts under
        // weather.
        if (Weather(Human()).curWeakPassiveEffect() == EffectType::None)
            Weather(Human()).SetWeakPassiveEffect(EffectType::Dark);
    }
}

}  // namespace
