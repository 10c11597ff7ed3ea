#pragma once
// AvoidingState: the bot runs away from its target (a weapon in flight, or an enemy while its own
// throw is out), sliding along the arena's edges and giving up in a corner.

#include "bots/IAiState.h"

class AvoidingState : public IAiState {
  public:
    using IAiState::IAiState;
    void UpdateState() override;
    void ToPatrolState() override;
    void ToAttackState() override;
    void ToAvoidingState() override {}

    float lastChangeDirTime = -1.0f;
    /// Reaction delay still to run before the bot starts fleeing.
    float startTime = 0.0f;
};
