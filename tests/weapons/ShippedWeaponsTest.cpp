// The shipped weapon templates and effects: every kind builds with its art and names the effect it
// sets off, and every effect type plays.

#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteRenderer.h"
#include "match/MatchFixture.h"
#include "weapons/FxManager.h"
#include "weapons/WeaponKinds.h"

namespace {

using testsupport::MatchFixture;

class ShippedWeaponsTest : public MatchFixture {};

// The table pairs each weapon kind with the effect it sets off on a hit and whether it is a
// DetonatingWeapon. A changed template has to be matched by its row here.
TEST_F(ShippedWeaponsTest, EveryKindBuildsWithItsArtAndItsEffect) {
    Build(1, false);
    const struct {
        WEAPONTYPE type;
        FxType onHit;
        bool detonates;
    } kinds[] = {
        {WEAPONTYPE::Shit, FxType::fx_HitBlast1, false},
        {WEAPONTYPE::Circle, FxType::fx_circleExplosion, true},
        {WEAPONTYPE::Bomb, FxType::fx_BombExplosion, true},
        {WEAPONTYPE::Windmill, FxType::None, false},
        {WEAPONTYPE::LavaBall, FxType::fx_LavalExplosion, true},
        {WEAPONTYPE::Hammer, FxType::fx_FecesSmoke, false},
    };
    for (const auto& k : kinds) {
        // Templates are looked up by the enum's numeric value, so their order must follow
        // WEAPONTYPE. The weaponType check below catches a template stored in the wrong slot.
        const auto& builder = gm->weaponTemplates[static_cast<std::size_t>(k.type)];
        ASSERT_TRUE(builder) << static_cast<int>(k.type);
        engine::GameObject& o = scene->Instantiate(builder);
        BaseWeapon* w = o.GetComponent<BaseWeapon>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->weaponType, k.type);
        EXPECT_EQ(w->fx_OnHitPlayer, k.onHit) << static_cast<int>(k.type);
        // The cast gives null for a weapon that is not a DetonatingWeapon, so this compares the
        // class itself, not a flag.
        EXPECT_EQ(dynamic_cast<DetonatingWeapon*>(w) != nullptr, k.detonates) << static_cast<int>(k.type);
        ASSERT_NE(w->thisRenderer(), nullptr);
        EXPECT_TRUE(w->thisRenderer()->sprite) << "art for kind " << static_cast<int>(k.type);
        EXPECT_NE(w->thisCollider(), nullptr);
    }
    // The windmill has no hit effect in the table; its effect belongs to the launch and is checked
    // apart.
    auto* windmill = dynamic_cast<WindmillWeapon*>(
        scene->Instantiate(gm->weaponTemplates[static_cast<std::size_t>(WEAPONTYPE::Windmill)])
            .GetComponent<BaseWeapon>());
    ASSERT_NE(windmill, nullptr);
    EXPECT_EQ(windmill->fx_OnLaunchPlayer, FxType::fx_Windmill);
}

TEST_F(ShippedWeaponsTest, EveryEffectPlaysWithItsPictures) {
    Build(1, false);
    FxManager* fx = FxManager::Instance();
    ASSERT_NE(fx, nullptr);
    // Walks the numeric values from 0 up to fx_circleExplosion, so these must be consecutive and a
    // type added after it needs a new upper bound.
    for (int t = 0; t <= static_cast<int>(FxType::fx_circleExplosion); ++t) {
        engine::GameObject* o = fx->PlayFx(static_cast<FxType>(t), glm::vec3(0.0f), nullptr, 1.0f);
        ASSERT_NE(o, nullptr) << t;
        // Starts false when there are no sprite renderers; otherwise one renderer without a sprite
        // is enough to make it false.
        bool drawn = !o->GetComponentsInChildren<engine::SpriteRenderer>(true).empty();
        for (auto* r : o->GetComponentsInChildren<engine::SpriteRenderer>(true))
            drawn = drawn && r->sprite != nullptr;
        const bool particles = !o->GetComponentsInChildren<engine::ParticleSystem2D>(true).empty();
        // An effect made only of particles has no sprites to check, so a particle system is
        // accepted instead.
        EXPECT_TRUE(drawn || particles) << FxTypeName(static_cast<FxType>(t));
    }
}

}  // namespace
