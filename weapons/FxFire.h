#pragma once
// FxFire: a projectile-style effect that follows what it is parented to (the snow trail of a frozen
// throw). It starts its projectile (the trail) and a short muzzle puff; ending it (`FxDestory`, once)
// leaves an impact burst where it ended, lets the trail's last particles run out, and removes the
// effect. It is never returned to a pool.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "weapons/Fx.h"

#include <glm/vec3.hpp>

class FxFire : public Fx {
  public:
    FxFire() : Fx(FxType::fx_SnowFire) {}

    engine::Template impactParticle;
    /// The trail, a child built with the effect.
    engine::WeakRef<engine::GameObject> projectileParticle;
    engine::Template muzzleParticle;
    glm::vec3 impactNormal{0.0f, 1.0f, 0.0f};
    bool hasCollided = false;

    static constexpr float kMuzzleSeconds = 1.5f;
    static constexpr float kTrailSeconds = 3.0f;
    static constexpr float kImpactSeconds = 5.0f;

    void Start() override;
    void FxDestory() override;

  private:
    /// Destroys `object` after `seconds`, unless it is gone by then.
    void DestroyLater(engine::GameObject& object, float seconds);
};

/// The wind along a windmill's throw: an area force that blows along the effect's right axis, set
/// 0.1 s after it shows (once the weapon has turned it along the throw).
class FxWindmill : public Fx {
  public:
    FxWindmill() : Fx(FxType::fx_Windmill) {}
    static constexpr float kAimDelay = 0.1f;
    void OnEnable() override;

  private:
    void AimWind();
};
