#pragma once
// CircleCollider2D: a circle of `radius` centred on the collider's offset; the radius is scaled by the
// larger of the transform's |x| and |y| scale.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  public:
    explicit CircleCollider2D(float radius = 0.5f, const glm::vec2& offset = {0.0f, 0.0f})
        : Collider2D(offset), radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<b2Shape> CreateShape() const override;
    void WriteShape(b2Shape& shape, const ShapeFrame& frame) const override;

  private:
    float radius_;
};

}  // namespace engine
