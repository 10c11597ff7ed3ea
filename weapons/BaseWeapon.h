#pragma once
// BaseWeapon: one instance of a character's ring of eight weapons. The owner arms it, shows the
// carried effect through its decoration children ("fx_Nor", "fx_AddAtk", "fx_Frozen") and its `atk`,
// and hides it again; its trigger collider lives on the child "Trigger". The flight itself is added
// by the thrown-weapons feature.

#include "common/AdditionalEffect.h"
#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
class GameObject;
}  // namespace engine

class PlayerController;

class BaseWeapon : public engine::Component {
  public:
    explicit BaseWeapon(WEAPONTYPE type) : weaponType(type) {}

    WEAPONTYPE weaponType;
    engine::WeakRef<PlayerController> playerController;
    int atk = 1;
    bool isDeath = false;
    bool isMultLast = false;
    bool isGotoDeath = false;
    int fireMoveLtid = 0;

    AdditionalEffect Additional() const { return curAddtional; }
    void SetAdditional(AdditionalEffect effect);

    /// Readies the instance for a throw carrying `effect`.
    void Initialize(AdditionalEffect effect);
    /// Stops whatever the instance is doing and hides it.
    void Stop2Reset();

    engine::Collider2D* thisCollider();
    engine::SpriteRenderer* thisRenderer();

  private:
    void ShowDecoration(const char* name, bool shown);

    AdditionalEffect curAddtional = AdditionalEffect::None;
    engine::WeakRef<engine::Collider2D> collider_;
    engine::WeakRef<engine::SpriteRenderer> renderer_;
};
