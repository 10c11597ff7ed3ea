/*
 * Gives Collider2D its circle, rewritten whenever the radius or placement changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

std::unique_ptr<b2Shape> CircleCollider2D::CreateShape() const {
    return std::make_unique<b2CircleShape>();
}

void CircleCollider2D::WriteShape(b2Shape& shape, const ShapeFrame& frame) const {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_p.Set(frame.center.x, frame.center.y);
    // Radius 0.5 at scale (2, 3) gives 1.5; the frame's angle is unused because turning a circle
    // changes nothing.
    circle.m_radius = std::max(kMinExtent, std::abs(radius_) * std::max(frame.scale.x, frame.scale.y));
}

}  // namespace engine
