// PlayerController: steering, facing, boosts and freezing.

#include "engine/core/GameObject.h"
#include "match/PlayerController.h"

#include <cmath>

void PlayerController::Move(const glm::vec3& /*inputVector*/) {}
void PlayerController::AddMoveSpeed(engine::GameObject* /*imgCDfill*/) {}
void PlayerController::ReSetSpeedAddParam() {}
void PlayerController::SetFrozenMove() {}
void PlayerController::SetAreaForzen() {}
void PlayerController::CloseAreaForzen() {}

float PlayerController::GetAngle2DFloat(const glm::vec3& v) {
    return static_cast<float>(std::atan2(v.z, v.x) * 180.0 / 3.14159265358979);
}

glm::quat PlayerController::GetFireAngle2DQuaternion(const glm::vec3& /*v*/) {
    return glm::quat(1, 0, 0, 0);
}
glm::quat PlayerController::GetRealAngle2DQuanterion(const glm::vec3& /*v*/) {
    return glm::quat(1, 0, 0, 0);
}
