#pragma once
// WeakenEffectManager: the weather a random item can put on the player, darkness (only a small
// circle of light around the player remains) or fog over the view. Every character carries one,
// but every operation does nothing on a bot. Weather and passive skills exclude each other.

#include "common/SkillTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "weapons/GameOverListener.h"

#include <vector>

class WeaponHolder;
struct GameContext;

namespace engine {
class DarknessOverlay;
class GameObject;
class ParticleSystem2D;
class Scene;
}  // namespace engine

struct EffectInfo {
    EffectType Type{};
    float DefaultTime = 0.0f;
    int EffectTimes = 0;
};

class WeakenEffectManager : public engine::Component {
  public:
    static constexpr float kDarkRadius = 8.0f;
    static constexpr float kLiftedRadius = 100.0f;
    static constexpr float kLiftSeconds = 0.5f;

    WeakenEffectManager();

    engine::WeakRef<WeaponHolder> playerController;
    /// The circle of light that follows the character, shown in darkness only.
    engine::WeakRef<engine::DarknessOverlay> lightInDark;
    /// The fog over the view; hidden and shown again to restart its particles.
    engine::WeakRef<engine::ParticleSystem2D> fog;
    int ltdSetDark = 0;
    int ltdCloseDark = 0;
    int ltIdSetFog = 0;
    std::vector<EffectInfo> skillInfo;

    EffectType curWeakPassiveEffect() const { return _curWeakPassiveEffect; }
    void SetWeakPassiveEffect(EffectType effect);
    void CloseAllWeakenEffect();
    void SetDark(bool state);
    void SetFogEffect(bool state);

    /// Adds the manager, its light and its fog under `root` (a character).
    static WeakenEffectManager& Build(engine::Scene& scene, engine::GameObject& root);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool IsHuman() const;
    float TimeOf(EffectType effect) const;

    EffectType _curWeakPassiveEffect = EffectType::None;
    void ListenGameOver();

    GameOverListener gameOver_;
};
