// The plain spinning knife: it spins in flight, stops at the first character it touches and times
// out like any weapon.

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/CombatFixture.h"
#include "weapons/Knife.h"

namespace {

using testsupport::CombatFixture;

class KnifeTest : public CombatFixture {
  protected:
    // Assembles a knife by hand: a kinematic body in the human's hand with a trigger circle on a
    // child object. The collider and owner are assigned here and must be set before Initialize and
    // Fly.
    Knife& MakeKnife() {
        engine::GameObject& root = scene->CreateObject("knife", Human().handTransform());
        root.SetTag("Knife");
        root.SetLayer(engine::LayerMask::NameToLayer("Weapon"));
        root.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        engine::GameObject& trigger = scene->CreateObject("Trigger", &root);
        trigger.SetLayer(engine::LayerMask::NameToLayer("Weapon"));
        auto& collider = trigger.AddComponent<engine::CircleCollider2D>(0.3f);
        collider.SetIsTrigger(true);
        Knife& knife = root.AddComponent<Knife>();
        knife.thisCollider = &collider;
        knife.playerController = &Human();
        // Off while the knife is held, so it touches nobody before it is thrown.
        collider.SetEnabled(false);
        return knife;
    }
};

TEST_F(KnifeTest, ItSpinsFliesAndStopsAtTheFirstCharacter) {
    Knife& knife = MakeKnife();
    knife.Initialize(AdditionalEffect::None);
    const float turn0 = knife.transform().localEulerAngles().z;
    knife.Fly({kOrigin.x + 6.0f, kOrigin.y, 0.0f}, 0.4f, true);
    StepSeconds(0.17);
    // Adding 360 before the remainder keeps the difference positive across the wrap: from 350 to
    // 70 degrees gives -280, then 80.
    EXPECT_NEAR(std::fmod(knife.transform().localEulerAngles().z - turn0 + 360.0f, 360.0f), 80.0f, 0.5f)
        << "two turns of 40 degrees";
    StepSeconds(0.4);
    EXPECT_EQ(Bot(1).currentHealth(), 2);
    EXPECT_TRUE(knife.isDeath);
    EXPECT_FALSE(knife.gameObject().activeSelf());
    EXPECT_EQ(knife.gameObject().parent(), Human().handTransform()) << "back in the hand";
}

// Thrown downwards, away from the characters. The knife still lives after 57 frames (0.95 s) and
// is dead after 63 (1.05 s), so its life ends between them, well after the 0.3 s flight.
TEST_F(KnifeTest, AMissTimesOutAfterTheFirstFlightsTime) {
    Knife& knife = MakeKnife();
    knife.Initialize(AdditionalEffect::None);
    knife.Fly({kOrigin.x, kOrigin.y - 6.0f, 0.0f}, 0.3f, true);
    StepSeconds(0.95);
    EXPECT_FALSE(knife.isDeath);
    StepSeconds(0.1);
    EXPECT_TRUE(knife.isDeath);
    // Death comes first and the object is switched off later, hence the separate wait.
    StepSeconds(0.7);
    EXPECT_FALSE(knife.gameObject().activeSelf()) << "faded and put away";
}

}  // namespace
