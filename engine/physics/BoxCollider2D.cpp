/*
 * Gives Collider2D its rectangle as a Box2D polygon, rewritten whenever the size or placement
 * changes.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(const glm::vec2& size) {
    size_ = size;
    GeometryChanged();
}

std::unique_ptr<b2Shape> BoxCollider2D::CreateShape() const {
    return std::make_unique<b2PolygonShape>();
}

void BoxCollider2D::WriteShape(b2Shape& shape, const ShapeFrame& frame) const {
    // SetAsBox takes half extents: width 3 at scale 2 gives hx 3. A negative size acts like its
    // positive value.
    const float hx = std::max(kMinExtent, 0.5f * std::abs(size_.x) * frame.scale.x);
    const float hy = std::max(kMinExtent, 0.5f * std::abs(size_.y) * frame.scale.y);
    static_cast<b2PolygonShape&>(shape).SetAsBox(hx, hy, b2Vec2(frame.center.x, frame.center.y), frame.angle);
}

}  // namespace engine
