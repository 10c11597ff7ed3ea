#pragma once
// Explosion: an effect that does something to the characters it reaches, on behalf of the character
// whose weapon set it off (`playerController`). Arming it for an owner makes the owner's body ignore
// its area; a pooled explosion re-armed for someone else first gives the earlier owner its contact
// back, so immunities never pile up across owners.

#include "common/WeaponHolder.h"
#include "engine/core/Object.h"
#include "weapons/Fx.h"

namespace engine {
class Collider2D;
}

class Explosion : public Fx {
  public:
    using Fx::Fx;

    int atk = 1;
    engine::WeakRef<WeaponHolder> playerController;

    /// Sets the owner and the damage, moving the owner's immunity to this explosion's area.
    void Arm(WeaponHolder& owner, int damage);
    /// Starts the explosion's work.
    virtual void ToExplosion() = 0;
    /// A light haptic impulse when the owner is the player.
    void Impact();

    void OnDisable() override;

  protected:
    /// The character a collider belongs to, when it is one.
    static WeaponHolder* HolderOf(engine::Collider2D& collider);
    engine::Collider2D* Area();

  private:
    void RestoreOwnerContact();
    engine::WeakRef<engine::Collider2D> ignoredOwner_;
};

/// Pushes every character in `radius` away (harder nearer the centre) and hurts all but its owner and
/// black-hole shield holders, at once.
class FxBombExplosion : public Explosion {
  public:
    FxBombExplosion() : Explosion(FxType::fx_BombExplosion) {}
    float power = 1.0f;
    float radius = 2.0f;
    void ToExplosion() override;
};

/// Hurts every character that walks into its area while it lasts.
class FxLavalExplosion : public Explosion {
  public:
    FxLavalExplosion() : Explosion(FxType::fx_LavalExplosion) {}
    void ToExplosion() override {}
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// Slows every character inside its area until it leaves or the area goes.
class Fx_CircleExplosion : public Explosion {
  public:
    Fx_CircleExplosion() : Explosion(FxType::fx_circleExplosion) {}
    void ToExplosion() override {}
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnDisable() override;

  private:
    std::vector<engine::WeakRef<WeaponHolder>> inside_;
};
