#pragma once
// SkillManager: a scene-wide record of the skill kinds; it only makes itself known as the instance.

#include "common/SkillTypes.h"
#include "engine/core/Component.h"

class SkillManager : public engine::Component {
  public:
    static SkillManager* Instance;

    ActiveSkillType curActiveSkill = ActiveSkillType::None;
    PasstiveSkillType PassiveSkill = PasstiveSkillType::None;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this)
            Instance = nullptr;
    }
};
