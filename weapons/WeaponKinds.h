#pragma once
// The weapon kinds: each supplies only its flight and its spin on top of BaseWeapon. Every flight is
// a straight, uneased move to the target; the detonating kinds (Circle, Bomb, LavaBall) set off their
// effect where they land, the others lie there until their time-out. A Windmill lays its wind along
// the throw at launch; a Shit spins in flight; a character armed with a Hammer never throws one.

#include "weapons/BaseWeapon.h"

#include <memory>

class ShitWeapon : public BaseWeapon {
  public:
    explicit ShitWeapon(WeaponTuning tuning = {}) : BaseWeapon(WEAPONTYPE::Shit, tuning) {}

  protected:
    void ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) override;
    void ToRotate() override;
};

/// A kind that detonates where it lands.
class DetonatingWeapon : public BaseWeapon {
  public:
    using BaseWeapon::BaseWeapon;

  protected:
    void ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) override;
    void ToRotate() override {}
};

class CircleWeapon : public DetonatingWeapon {
  public:
    explicit CircleWeapon(WeaponTuning tuning = {}) : DetonatingWeapon(WEAPONTYPE::Circle, tuning) {}
};

class BombWeapon : public DetonatingWeapon {
  public:
    explicit BombWeapon(WeaponTuning tuning = {}) : DetonatingWeapon(WEAPONTYPE::Bomb, tuning) {}
};

class LavaBallWeapon : public DetonatingWeapon {
  public:
    explicit LavaBallWeapon(WeaponTuning tuning = {}) : DetonatingWeapon(WEAPONTYPE::LavaBall, tuning) {}
};

class WindmillWeapon : public BaseWeapon {
  public:
    explicit WindmillWeapon(WeaponTuning tuning = {})
        : BaseWeapon(WEAPONTYPE::Windmill, tuning), fx_OnLaunchPlayer(tuning.fx_OnLaunchPlayer) {}

    FxType fx_OnLaunchPlayer = FxType::None;
    /// How long the launch effect lies along the throw, whatever happens to the weapon.
    static constexpr float kLaunchFxSeconds = 3.0f;

  protected:
    void ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) override;
    void ToRotate() override {}
};

class HammerWeapon : public BaseWeapon {
  public:
    explicit HammerWeapon(WeaponTuning tuning = {}) : BaseWeapon(WEAPONTYPE::Hammer, tuning) {}

  protected:
    void ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) override;
    void ToRotate() override {}
};

namespace WeaponKinds {
/// Adds the weapon of `type` to `object`; null for a type without a kind (Max, Other).
BaseWeapon* Add(engine::GameObject& object, WEAPONTYPE type, const WeaponTuning& tuning);
}  // namespace WeaponKinds
