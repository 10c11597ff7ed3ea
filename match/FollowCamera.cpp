#include "match/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/GameManager.h"

#include <algorithm>

void FollowCamera::LateUpdate() {
    const GameManager* gm = GameManager::instance();
    engine::GameObject* followed = target.Get();
    if (!gm || gm->currentGameState() != GameManager::GameState::Game || !followed)
        return;
    const glm::vec3 from = transform().position();
    // A body is followed where it is drawn this frame, so the camera moves as smoothly as it does.
    glm::vec3 at = followed->transform().position();
    if (const auto* body = followed->GetComponent<engine::Rigidbody2D>())
        at = glm::vec3(body->InterpolatedPosition(), at.z);
    const float blend = std::clamp(engine::Time::DeltaTime() * followSpeed, 0.0f, 1.0f);
    transform().SetPosition(glm::mix(from, glm::vec3(at.x, at.y, from.z), blend));
}
