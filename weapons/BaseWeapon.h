#pragma once
// BaseWeapon: one instance of a character's ring of eight weapons, and its life from the hand to the
// target and back. The owner readies it (`Initialize`) and launches it (`Fly`); the flight ends exactly
// once, by a hit (or detonation), by its time-out (a short fade) or by capture in a black-hole shield,
// and the instance goes back under the owner's hand, hidden. The kinds (WeaponKinds.h) supply only
// the flight itself and the spin. The carried effect shows through the decoration children "fx_Nor",
// "fx_AddAtk" and "fx_Frozen"; the trigger collider lives on the child "Trigger".

#include "common/AdditionalEffect.h"
#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "weapons/FxType.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

class Fx;
class WeaponHolder;

enum class WeaponAniState { Default = 0, Flying = 1, Over = 2 };

/// The template values of a weapon kind.
struct WeaponTuning {
    FxType fx_OnHitPlayer = FxType::None;
    float explosionStayTime = 1.0f;
    float deathAutoTime = 1.0f;
    FxType fx_OnLaunchPlayer = FxType::None;
};

class BaseWeapon : public engine::Component {
  public:
    explicit BaseWeapon(WEAPONTYPE type, WeaponTuning tuning = {});

    float explosionStayTime = 1.0f;
    engine::WeakRef<Fx> fxFire;
    int fireMoveLtid = 0;
    WEAPONTYPE weaponType;
    FxType fx_OnHitPlayer = FxType::None;
    /// The owner; not owned by the weapon.
    engine::WeakRef<WeaponHolder> playerController;
    int atk = 1;
    float deathAutoTime = 1.0f;
    bool isDeath = false;
    bool isMultLast = false;
    bool isGotoDeath = false;

    AdditionalEffect Additional() const { return curAddtional; }
    /// Shows the effect's decoration and sets `atk` (2 with AddAtk, else 1).
    void SetAdditional(AdditionalEffect effect);

    /// Readies the instance for a throw carrying `effect`: back at the hand anchor, not simulated.
    void Initialize(AdditionalEffect effect);
    /// Launches it toward `to` (arena coordinates) over `flyTime` seconds. The flight's time-out is the
    /// previous flight's time (the template's value for the first flight).
    virtual void Fly(glm::vec3 to, float flyTime, bool multLast);
    /// Stops everything and hides the instance at the origin; the owner calls it when re-arming.
    void Stop2Reset();
    /// Capture by a black-hole shield: the weapon shrinks away over 0.5 s and then ends as a hit.
    virtual void DisableKnifAtBlackHole();

    engine::Collider2D* thisCollider();
    engine::SpriteRenderer* thisRenderer();
    void SetThisRenderer(engine::SpriteRenderer* renderer);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDisable() override;
    /// Spins the weapon (through its kind's `ToRotate`) while it flies.
    void Update() override;

    WeaponAniState aniState() const { return aniState_; }

  protected:
    /// The kind's flight: tween the local position to `to` over `flyTime`, keep the tween's id in
    /// `fireMoveLtid`, and at its end (unless captured) call `actOnFlyOver`.
    virtual void ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) = 0;
    virtual void ToRotate() = 0;
    /// The time-out while the weapon is shown: fades it out and hands it back.
    virtual void OnTimeOut();
    /// A straight, uneased move to `to`; the kinds build their flights on it.
    void MoveTo(glm::vec3 to, float flyTime, std::function<void()> onArrived);
    void SetAnimatorState(WeaponAniState state);
    /// Plays the hit effect (arming it when it is an explosion) and ends the flight.
    void SetUpWeaponDetonate(float stayTime);
    void ResetState();
    void Rotate() { ToRotate(); }

  private:
    void DisableOnHit();
    void DisableTimeOut();
    /// The owner's re-arming, when this instance closes its throw.
    void CloseThrow();
    /// Ends the snow trail of a frozen flight, whatever ended the flight.
    void EndTrail();
    void BackToHand();
    engine::Routine Fade();
    void ShowDecoration(engine::WeakRef<engine::GameObject>& cache, const char* name, bool shown);

    AdditionalEffect curAddtional = AdditionalEffect::None;
    engine::WeakRef<engine::Collider2D> collider_;
    engine::WeakRef<engine::SpriteRenderer> renderer_;
    engine::WeakRef<engine::GameObject> fxNor_, fxAddAtk_, fxFrozen_;
    engine::WeakRef<engine::Animator> animator_;
    engine::WeakRef<engine::Rigidbody2D> body_;
    WeaponAniState aniState_ = WeaponAniState::Default;
    float spinClock_ = 0.0f;
};
