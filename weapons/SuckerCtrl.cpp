#include "weapons/SuckerCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kSuckerAreaFactor = 4.0f;
// Under the body: the ring marks the reach on the floor.
constexpr int kSuckerOrder = 8;
}  // namespace

SuckerCtrl& SuckerCtrl::Build(engine::Scene& scene, engine::GameObject& root, float bodyRadius) {
    engine::GameObject& area = scene.CreateObject("Sucker", &root);
    area.SetLayer(engine::LayerMask::NameToLayer("Sucker"));
    const float radius = bodyRadius * kSuckerAreaFactor;
    // A body of its own, so its contacts reach this area only and not the character's pickup and
    // hit handling; it rides along with the character and never pushes anything.
    auto& body = area.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    auto& sprite = area.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::SpriteAssets::Get("Effects/sucker_area");
    sprite.size = glm::vec2(radius * 2.0f);
    sprite.sortingOrder = kSuckerOrder;
    area.AddComponent<engine::CircleCollider2D>(radius).SetIsTrigger(true);
    auto& ctrl = area.AddComponent<SuckerCtrl>();
    area.SetActive(false);
    return ctrl;
}

void SuckerCtrl::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!playerController || !inSucker)
        return;
    // Random items share the pickup layer but are still taken by touch: pulling one in would
    // deactivate it without giving its skill.
    if (other.gameObject().CompareTag("RandomItem"))
        return;
    inSucker(other);
}
