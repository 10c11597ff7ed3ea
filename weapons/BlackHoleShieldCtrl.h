#pragma once
// BlackHoleShieldCtrl: the shield area around a character holding the black-hole shield. Any weapon
// entering it is swallowed; the character's own weapons are made to ignore it as they are thrown.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WeaponHolder;
class BaseWeapon;

namespace engine {
class Collider2D;
class GameObject;
class Scene;
}  // namespace engine

class BlackHoleShieldCtrl : public engine::Component {
  public:
    engine::WeakRef<WeaponHolder> playerController;
    engine::WeakRef<engine::Collider2D> thisCollider;

    void Init(WeaponHolder& pc) { playerController = &pc; }
    void IgnoreKnife(BaseWeapon& weapon);

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The hidden area under `root`, on the shield layer (it meets weapons only).
    static BlackHoleShieldCtrl& Build(engine::Scene& scene, engine::GameObject& root, float bodyRadius);
};
