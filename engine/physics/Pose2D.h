#pragma once
// Pose2D: where a transform stands in the physics plane. The 2D angle is the rotation about the view
// axis, read from the transform's up axis so that a yaw flip (sprites turned 180 degrees about y) does
// not change it; WithAngle turns a rotation to a new 2D angle and keeps its other parts.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

class Transform;

struct Pose2D {
    glm::vec2 position{0.0f};
    float angle = 0.0f;  // radians, counter-clockwise

    static Pose2D Of(const Transform& transform);
    /// The 2D angle (radians) of a world rotation.
    static float AngleOf(const glm::quat& rotation);
    /// `rotation` turned about the view axis so that its 2D angle becomes `angle`.
    static glm::quat WithAngle(const glm::quat& rotation, float angle);
    /// `v` rotated by `angle` radians.
    static glm::vec2 Rotate(const glm::vec2& v, float angle);

    bool NearlyEquals(const Pose2D& other, float tolerance = 1e-6f) const;
    bool IsFinite() const { return IsFinite(position) && std::isfinite(angle); }
    static bool IsFinite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
};

}  // namespace engine
