/*
 * Turns a weapon type into a component on a game object and gives each kind its flight. Add picks
 * the class; later ToFly hands the target, the duration and the landing callback to MoveTo. Kinds
 * differ in what they wrap around that move: a second step on landing, or an effect at launch.
 */
#include "weapons/WeaponKinds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "weapons/FxManager.h"

#include <glm/glm.hpp>

namespace {
constexpr float kShitSpinDegrees = 40.0f;
}

void ShitWeapon::ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) {
    MoveTo(to, flyTime, std::move(actOnFlyOver));
}

// The step is fixed per call and not scaled by time, so the spin rate follows the call rate: nine
// calls make a full turn.
void ShitWeapon::ToRotate() {
    const glm::vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, e.z + kShitSpinDegrees});
}

void DetonatingWeapon::ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) {
    MoveTo(to, flyTime, [this, over = std::move(actOnFlyOver)] {
        // The caller's landing callback runs before the detonation is set up, and it must not be
        // empty, since calling an empty std::function throws.
        over();
        SetUpWeaponDetonate(explosionStayTime);
    });
}

void WindmillWeapon::ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) {
    const glm::vec3 from = transform().position();
    MoveTo(to, flyTime, std::move(actOnFlyOver));
    FxManager* manager = FxManager::Instance();
    // The flight has already started, so returning here skips only the wind.
    if (!manager || fx_OnLaunchPlayer == FxType::None)
        return;
    engine::GameObject* wind =
        manager->PlayFx(fx_OnLaunchPlayer, from, gameObject().parent(), kLaunchFxSeconds);
    const glm::vec2 d{to.x - from.x, to.y - from.y};
    // Equal x and y give no direction to turn to. A throw from (1, 1) to (4, 4) gives d = (3, 3)
    // and 45 degrees.
    if (wind && d != glm::vec2(0.0f)) {
        // The effect's right axis along the throw.
        const float angle = glm::degrees(std::atan2(d.y, d.x));
        wind->transform().SetEulerAngles({0.0f, 0.0f, angle});
    }
}

void HammerWeapon::ToFly(glm::vec3 to, float flyTime, std::function<void()> actOnFlyOver) {
    MoveTo(to, flyTime, std::move(actOnFlyOver));
}

namespace WeaponKinds {

BaseWeapon* Add(engine::GameObject& object, WEAPONTYPE type, const WeaponTuning& tuning) {
    switch (type) {
        case WEAPONTYPE::Shit:
            return &object.AddComponent<ShitWeapon>(tuning);
        case WEAPONTYPE::Circle:
            return &object.AddComponent<CircleWeapon>(tuning);
        case WEAPONTYPE::Bomb:
            return &object.AddComponent<BombWeapon>(tuning);
        case WEAPONTYPE::Windmill:
            return &object.AddComponent<WindmillWeapon>(tuning);
        case WEAPONTYPE::LavaBall:
            return &object.AddComponent<LavaBallWeapon>(tuning);
        case WEAPONTYPE::Hammer:
            return &object.AddComponent<HammerWeapon>(tuning);
        default:
            return nullptr;
    }
}

}  // namespace WeaponKinds
