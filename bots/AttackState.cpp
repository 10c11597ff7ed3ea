#include "bots/AttackState.h"

#include "bots/AiController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "match/PlayerController.h"

namespace {
constexpr int kAttackFleeBoostFrom = 96;
}  // namespace

void AttackState::UpdateState() {
    PlayerController* p = ai.Player();
    engine::GameObject* target = ai.Target();
    if (!p || !target || target == p->eatingFoodTarget.Get())
        return;
    const auto now = LevelTime();
    const glm::vec3 to = target->transform().position() - ai.gameObject().transform().position();
    if (now - lastChangeDirTime > kRefreshSeconds || lastChangeDirTime < 0.0f) {
        const glm::vec2 dir{to.x, to.y};
        if (glm::dot(dir, dir) > 0.0f) {
            const glm::vec2 n = glm::normalize(dir);
            ai.moveVector = {n.x, 0.0f, n.y};
        }
        lastChangeDirTime = now;
    }
    p->Move(ai.moveVector);
    if (ai.TargetIsPlayer()) {
        // Close enough, the bot stops and aims; the throw waits out the difficulty's delay, and the
        // character refuses another press while one is pending.
        const float d = AiController::GetDistance(
            ai.Position(), {target->transform().position().x, target->transform().position().y});
        p->onlyRotation = d * 0.01f < ai.attackDistance;
        if (!p->isFire && !p->IsThrowPending())
            p->Fire();
    } else {
        // Food of any kind: keep walking (a pick-up too, or the bot would stay frozen on it).
        p->onlyRotation = false;
    }
}

void AttackState::ToPatrolState() {
    if (PlayerController* p = ai.Player())
        p->onlyRotation = false;
    ai.patrolState->ChangePosition();
    ai.SetState(*ai.patrolState);
}

void AttackState::ToAvoidingState() {
    PlayerController* p = ai.Player();
    if (p)
        p->onlyRotation = false;
    ai.SetState(*ai.avoidingState);
    ai.avoidingState->startTime = engine::Random::Range(0.0f, 0.1f);
    if (p && Draw() >= kAttackFleeBoostFrom)
        p->AddMoveSpeed(nullptr);
}
