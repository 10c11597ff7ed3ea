#include "match/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"

#include <algorithm>

void FollowCamera::LateUpdate() {
    const GameManager* gm = GameManager::instance();
    engine::GameObject* followed = target.Get();
    if (!gm || gm->currentGameState() != GameManager::GameState::Game || !followed)
        return;
    const glm::vec3 from = transform().position();
    const glm::vec3 at = followed->transform().position();
    const float blend = std::clamp(engine::Time::DeltaTime() * followSpeed, 0.0f, 1.0f);
    transform().SetPosition(glm::mix(from, glm::vec3(at.x, at.y, from.z), blend));
}
