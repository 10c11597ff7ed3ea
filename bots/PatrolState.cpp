/*
 * Walks the bot along a stored direction until a timer runs out, then draws another. UpdateState
 * copies the stored direction into the shared move vector only at refreshes, so a new draw can
 * take about 0.2 s to show. Leaving the state may add a speed boost by chance.
 */
#include "bots/PatrolState.h"

#include "bots/AiController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "match/PlayerController.h"

namespace {
constexpr float kTurnCooldown = 1.5f;
// Shorter than the cooldown, so the timer can run out and a random direction be drawn before
// another reversal is allowed.
constexpr float kTurnSeconds = 1.2f;
// Chances (out of 99) of a boost when leaving patrol.
constexpr int kFoodBoostFrom = 66;
// Draws of 76 to 99 pass, which is 24 out of 99.
constexpr int kPatrolFleeBoostFrom = 76;
}  // namespace

void PatrolState::UpdateState() {
    if (LevelTime() - lastChangeDirTime > kRefreshSeconds || lastChangeDirTime < 0.0f) {
        ai.moveVector = {randomMovementVector.x, 0.0f, randomMovementVector.y};
        lastChangeDirTime = LevelTime();
    }
    if (PlayerController* p = ai.Player())
        p->Move(ai.moveVector);
    timer -= engine::Time::DeltaTime();
    if (timer <= 0.0f)
        ChangePosition();
}

void PatrolState::ChangePosition() {
    randomMovementVector = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), 0.0f};
    timer = static_cast<float>(engine::Random::Range(2, 5));
}

void PatrolState::ChangePositionFirst() {
    // timeLastEnter starts at -10, so the first touch turns the bot even right after loading.
    if (LevelTime() - timeLastEnter < kTurnCooldown)
        return;
    randomMovementVector = -randomMovementVector;
    timer = kTurnSeconds;
    timeLastEnter = LevelTime();
    // Turn at once rather than at the next refresh, or the bot keeps pressing into the wall.
    ai.moveVector = {randomMovementVector.x, 0.0f, randomMovementVector.y};
}

void PatrolState::ToAttackState() {
    ai.SetState(*ai.attackState);
    engine::GameObject* target = ai.Target();
    if (target && target->CompareTag("XpFood") && Draw() >= kFoodBoostFrom) {
        if (PlayerController* p = ai.Player())
            p->AddMoveSpeed(nullptr);
    }
}

void PatrolState::ToAvoidingState() {
    PlayerController* p = ai.Player();
    if (p)
        p->onlyRotation = false;
    ai.SetState(*ai.avoidingState);
    // The avoiding state counts this down and does not move the bot until it reaches zero.
    ai.avoidingState->startTime = engine::Random::Range(0.0f, 0.1f);
    if (p && Draw() >= kPatrolFleeBoostFrom)
        p->AddMoveSpeed(nullptr);
}
