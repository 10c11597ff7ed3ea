#pragma once
// Knife: a plain spinning knife with the same life as a BaseWeapon, for templates that carry it. It
// turns 40 degrees every 0.08 s in flight, stops at the first character it touches (with a hit flash)
// and otherwise times out and fades like any weapon. Its decoration and trigger are set on the
// template, not looked up; it has no animation, no physics body handling and no detonation.

#include "common/AdditionalEffect.h"
#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

class Fx;
class WeaponHolder;

class Knife : public engine::Component {
  public:
    engine::WeakRef<Fx> fxFire;
    int fireMoveLtid = 0;
    int KnifeId = 0;
    engine::WeakRef<engine::Collider2D> thisCollider;
    engine::WeakRef<engine::SpriteRenderer> thisRenderer;
    engine::WeakRef<engine::GameObject> fxNor, fxAddAtk, fxFrozen;
    engine::WeakRef<WeaponHolder> playerController;
    int atk = 1;
    WEAPONTYPE weaponType = WEAPONTYPE::Shit;
    float deathAutoTime = 1.0f;
    bool isDeath = false;
    bool isMultLast = false;
    bool isGotoDeath = false;

    static constexpr float kSpinPeriod = 0.08f;
    static constexpr float kSpinDegrees = 40.0f;

    AdditionalEffect Additional() const { return curAddtional; }
    void SetAdditional(AdditionalEffect effect);
    void Initialize(AdditionalEffect effect);
    void Fly(glm::vec3 to, float flyTime, bool multLast);
    void Stop2Reset();
    void DisableKnifAtBlackHole();

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDisable() override;

  private:
    void StopTimers();
    void Spin();
    void DisableOnHit();
    void DisableTimeOut();
    void BackToHand();
    engine::Routine Fade();

    AdditionalEffect curAddtional = AdditionalEffect::None;
};
