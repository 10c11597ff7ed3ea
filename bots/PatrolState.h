#pragma once
// PatrolState: the bot wanders in a straight direction for 2 to 4 s, then picks another; it turns
// around at the arena's edge and at obstacles.

#include "bots/IAiState.h"

#include <glm/glm.hpp>

class PatrolState : public IAiState {
  public:
    using IAiState::IAiState;
    void UpdateState() override;
    void ToPatrolState() override {}
    void ToAttackState() override;
    void ToAvoidingState() override;

    /// A new direction for 2, 3 or 4 whole seconds.
    void ChangePosition();
    /// Reverses the direction (a wall was touched), at most once every 1.5 s.
    void ChangePositionFirst();

    float lastChangeDirTime = -1.0f;
    float timeLastEnter = -10.0f;
    glm::vec3 randomMovementVector{0.0f};
    float timer = 0.0f;
};
