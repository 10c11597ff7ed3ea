#pragma once
// AttackState: the bot heads for its target; near an enemy it stops, aims and throws.

#include "bots/IAiState.h"

class AttackState : public IAiState {
  public:
    using IAiState::IAiState;
    void UpdateState() override;
    void ToPatrolState() override;
    void ToAttackState() override {}
    void ToAvoidingState() override;

    float lastChangeDirTime = -1.0f;
};
