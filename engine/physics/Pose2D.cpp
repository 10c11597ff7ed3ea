/*
 * Reduces a 3D transform to x, y and one angle, and re-aims a rotation by measuring its present
 * angle with AngleOf and applying only the difference.
 */
#include "engine/physics/Pose2D.h"

#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {

Pose2D Pose2D::Of(const Transform& transform) {
    const glm::vec3 p = transform.position();
    return {glm::vec2(p.x, p.y), AngleOf(transform.rotation())};
}

float Pose2D::AngleOf(const glm::quat& rotation) {
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // A quarter turn counter-clockwise takes up to (-1, 0), so atan2(1, 0) gives pi/2.
    if (up.x * up.x + up.y * up.y > 1e-8f)
        return std::atan2(-up.x, up.y);
    // Up points along the view axis (a 90 degree pitch): fall back to the right axis.
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(right.y, right.x);
}

glm::quat Pose2D::WithAngle(const glm::quat& rotation, float angle) {
    const float delta = angle - AngleOf(rotation);
    // Multiplying on the left turns about the world's view axis, whatever yaw or pitch the
    // rotation already holds.
    return glm::normalize(glm::angleAxis(delta, glm::vec3(0.0f, 0.0f, 1.0f)) * rotation);
}

glm::vec2 Pose2D::Rotate(const glm::vec2& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Angles compare modulo a full turn: 3.14 and -3.14 differ by about 0.003. A NaN or infinity in
// either pose gives false, so Rigidbody2D::CatchUp still reaches its finite check.
bool Pose2D::NearlyEquals(const Pose2D& other, float tolerance) const {
    return std::abs(position.x - other.position.x) <= tolerance &&
           std::abs(position.y - other.position.y) <= tolerance &&
           std::abs(std::remainder(angle - other.angle, 2.0f * glm::pi<float>())) <= tolerance;
}

}  // namespace engine
