/*
 * Steers a fleeing bot: once its delay has run out, it keeps the shared move vector pointing at
 * the followed object and walks the opposite way. Near one edge the vector loses an axis, and in a
 * corner the controller takes over. If the followed object is gone, the last direction carries on.
 */
#include "bots/AvoidingState.h"

#include "bots/AiController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"

#include <algorithm>

namespace {
// Strips along the arena's bounds where a fleeing bot slides along the edge instead of into it.
constexpr float kEdgeBand = 10.0f;
}  // namespace

void AvoidingState::UpdateState() {
    startTime = std::max(0.0f, startTime - engine::Time::DeltaTime());
    if (startTime > 0.0f)
        return;
    PlayerController* p = ai.Player();
    engine::GameObject* target = ai.followGO.Get();
    if (!p)
        return;
    const auto now = LevelTime();
    if (target && (now - lastChangeDirTime > kRefreshSeconds || lastChangeDirTime < 0.0f)) {
        const glm::vec3 to = target->transform().position() - ai.gameObject().transform().position();
        glm::vec2 dir{to.x, to.y};
        const glm::vec2 at = ai.Position();
        if (const GameManager* gm = ai.Manager()) {
            const bool horizontalBand =
                at.y < gm->areaRangeY.x + kEdgeBand || at.y > gm->areaRangeY.y - kEdgeBand;
            const bool verticalBand =
                at.x < gm->areaRangeX.x + kEdgeBand || at.x > gm->areaRangeX.y - kEdgeBand;
            // With areaRangeY from -50 to 50, a bot at y = 43 is past 40, so dir.y is dropped and
            // it runs along x.
            if (horizontalBand) {
                if (verticalBand) {
                    // Leaves before the time stamp is set, so the next update is not held back by
                    // the refresh interval.
                    ai.ChangeCornerState();
                    return;
                }
                dir.y = 0.0f;
            } else if (verticalBand) {
                dir.x = 0.0f;
            }
        }
        // Dropping an axis can leave a zero vector, which normalize cannot handle; the previous
        // direction then stays.
        if (glm::dot(dir, dir) > 0.0f) {
            const glm::vec2 n = glm::normalize(dir);
            ai.moveVector = {n.x, 0.0f, n.y};
        }
        lastChangeDirTime = now;
    }
    p->Move(-ai.moveVector);
}

void AvoidingState::ToPatrolState() {
    ai.patrolState->ChangePosition();
    ai.SetState(*ai.patrolState);
}

void AvoidingState::ToAttackState() {
    ai.SetState(*ai.attackState);
}
