#pragma once
// PlanarPose: how a 3D rotation and scale look when drawn on the 2D screen plane: a turn about the
// view axis plus a horizontal mirror. A half turn about the vertical axis (yaw 180) or a negative x
// scale both read as mirrored, which is how sprites and images are flipped.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

struct PlanarPose {
    /// Counter-clockwise turn on screen, in degrees (world y up).
    float angle = 0.0f;
    bool mirrored = false;
    /// Lengths of the projected x and y axes (the visible scale).
    glm::vec2 scale{1.0f};

    static PlanarPose From(const glm::quat& rotation, const glm::vec3& scale = glm::vec3(1.0f)) {
        const glm::vec3 r = rotation * glm::vec3(scale.x, 0.0f, 0.0f);
        const glm::vec3 u = rotation * glm::vec3(0.0f, scale.y, 0.0f);
        PlanarPose pose;
        pose.scale = {std::hypot(r.x, r.y), std::hypot(u.x, u.y)};
        pose.mirrored = r.x * u.y - r.y * u.x < 0.0f;
        if (pose.scale.y > 1e-6f) {
            pose.angle = glm::degrees(std::atan2(u.y, u.x)) - 90.0f;
        } else if (pose.scale.x > 1e-6f) {
            pose.angle = glm::degrees(std::atan2(r.y, r.x)) + (pose.mirrored ? 180.0f : 0.0f);
        }
        if (pose.angle <= -180.0f)
            pose.angle += 360.0f;
        if (std::abs(pose.angle) < 1e-3f)
            pose.angle = 0.0f;
        return pose;
    }
};

}  // namespace engine
