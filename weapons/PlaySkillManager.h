#pragma once
// PlaySkillManager: the skills a character holds. The character reads the active skill when arming a
// throw and resets everything at a fresh spawn; granting, timing and the skills' own effects are
// added by the skills feature.

#include "common/SkillTypes.h"
#include "engine/core/Component.h"

#include <vector>

class PlaySkillManager : public engine::Component {
  public:
    ActiveSkillType curActiveSkill = ActiveSkillType::None;
    /// Uses left of the active skill.
    int GainActiveTimes = 0;
    std::vector<PasstiveSkillType> curGainPassiveSkill;

    void SetGainActiveSkill(ActiveSkillType type);
    void CloseAllGainPassiveSkill();
    bool HasPassive(PasstiveSkillType type) const;
};
