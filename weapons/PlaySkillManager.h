#pragma once
// PlaySkillManager: the skills a character holds, at most one passive skill (it lasts a fixed time)
// and one active skill (it charges the next throw). The passive skill's end timer only ever clears
// the skill it was started for, so a replaced skill's late timer cannot end its successor.

#include "common/SkillTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "weapons/GameOverListener.h"

#include <functional>
#include <vector>

class WeaponHolder;
struct GameContext;
class BlackHoleShieldCtrl;
class SuckerCtrl;
class BaseWeapon;

namespace engine {
class Scene;
}

/// One row of the skill tables: how long a passive skill lasts, how many throws an active one charges.
template <typename T>
struct SkillRow {
    T Type{};
    float DefaultTime = 0.0f;
    int EffectTimes = 0;
};
using SkillInfo = SkillRow<PasstiveSkillType>;
using GainSkillInfo = SkillRow<ActiveSkillType>;

class PlaySkillManager : public engine::Component {
  public:
    PlaySkillManager();

    ActiveSkillType curActiveSkill = ActiveSkillType::None;
    /// Throws still charged by the active skill.
    int GainActiveTimes = 0;
    /// The passive skill held: empty or one entry.
    std::vector<PasstiveSkillType> curGainPassiveSkill;
    /// Lets the keyboard shortcuts act on bots too.
    bool isSetAllAi = false;
    int ltidGainPasstive = 0;
    std::vector<SkillInfo> skillInfo;
    std::vector<GainSkillInfo> gainSkillInfo;

    engine::WeakRef<WeaponHolder> playerController;
    engine::WeakRef<SuckerCtrl> Sucker;
    engine::WeakRef<BlackHoleShieldCtrl> blackHoleShield;

    /// The camera: zoom out by a factor, or back to its base size (set by the match for the human).
    std::function<void(float)> zoomCamera;
    std::function<void()> restoreCamera;
    /// Called whenever the active skill changes, so the weapon in hand can show the coming effect.
    std::function<void()> onActiveSkillChanged;

    void SetGainPassiveSkill(PasstiveSkillType type);
    void CloseAllGainPassiveSkill();
    void SetGainActiveSkill(ActiveSkillType type);
    void CloseAllGainActiveSkill() { SetGainActiveSkill(ActiveSkillType::None); }
    ActiveSkillType curGainActiveSkill() const { return curActiveSkill; }
    PasstiveSkillType HeldPassive() const;
    bool HasPassive(PasstiveSkillType type) const;
    void OnGameOver();
    /// Makes the shield area ignore one of the character's own weapons.
    void IgnoreKnife(BaseWeapon& weapon);

    /// Adds the shield and sucker areas under `root` (a character) and the manager itself.
    static PlaySkillManager& Build(engine::Scene& scene, engine::GameObject& root, float bodyRadius);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool IsHuman() const;
    void SetPassive(PasstiveSkillType type);
    void ClearIfStill(PasstiveSkillType type);
    void ShowArea(engine::Component* area, bool shown);
    void ReadShortcuts();

    void ListenGameOver();

    GameOverListener gameOver_;
};
