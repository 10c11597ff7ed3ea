#include "weapons/BlackHoleShieldCtrl.h"

#include "common/WeaponHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "weapons/BaseWeapon.h"

namespace {
constexpr float kShieldAreaFactor = 2.1f;
// Above the body so the swirl reads as a bubble around it.
constexpr int kShieldOrder = 13;
}  // namespace

BlackHoleShieldCtrl& BlackHoleShieldCtrl::Build(engine::Scene& scene, engine::GameObject& root,
                                                float bodyRadius) {
    engine::GameObject& area = scene.CreateObject("blackHoleShield", &root);
    area.SetLayer(engine::LayerMask::NameToLayer("Shield"));
    const float radius = bodyRadius * kShieldAreaFactor;
    // A body of its own, so its contacts reach this area only and not the character's pickup and
    // hit handling; it rides along with the character and never pushes anything.
    auto& body = area.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    auto& sprite = area.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::SpriteAssets::Get("Effects/blackhole_shield");
    sprite.size = glm::vec2(radius * 2.0f);
    sprite.sortingOrder = kShieldOrder;
    auto& collider = area.AddComponent<engine::CircleCollider2D>(radius);
    collider.SetIsTrigger(true);
    auto& ctrl = area.AddComponent<BlackHoleShieldCtrl>();
    ctrl.thisCollider = &collider;
    area.SetActive(false);
    return ctrl;
}

void BlackHoleShieldCtrl::IgnoreKnife(BaseWeapon& weapon) {
    engine::Collider2D* own = thisCollider.Get();
    engine::Collider2D* other = weapon.thisCollider();
    if (own && other)
        engine::Physics2D::IgnoreCollision(*own, *other, true);
}

void BlackHoleShieldCtrl::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!playerController)
        return;
    engine::Transform* parent = other.gameObject().transform().parent();
    if (!parent)
        return;
    if (BaseWeapon* weapon = parent->gameObject().GetComponent<BaseWeapon>())
        weapon->DisableKnifAtBlackHole();
}
