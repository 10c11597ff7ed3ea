#include "weapons/PlaySkillManager.h"

#include <algorithm>

void PlaySkillManager::SetGainActiveSkill(ActiveSkillType type) {
    curActiveSkill = type;
    if (type == ActiveSkillType::None)
        GainActiveTimes = 0;
}

void PlaySkillManager::CloseAllGainPassiveSkill() {
    curGainPassiveSkill.clear();
}

bool PlaySkillManager::HasPassive(PasstiveSkillType type) const {
    return std::find(curGainPassiveSkill.begin(), curGainPassiveSkill.end(), type) !=
           curGainPassiveSkill.end();
}
