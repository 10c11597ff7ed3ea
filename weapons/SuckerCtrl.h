#pragma once
// SuckerCtrl: the suction area around a character holding the sucker skill. Its layer meets
// pickups only; each one that enters is handed to the character, which eats it and pulls it in.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

class WeaponHolder;

namespace engine {
class Collider2D;
class GameObject;
class Scene;
}  // namespace engine

class SuckerCtrl : public engine::Component {
  public:
    engine::WeakRef<WeaponHolder> playerController;
    /// The character's handling of a pickup in the area (eat it and pull it in).
    std::function<void(engine::Collider2D&)> inSucker;

    void Init(WeaponHolder& pc) { playerController = &pc; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    static SuckerCtrl& Build(engine::Scene& scene, engine::GameObject& root, float bodyRadius);
};
