#pragma once
// BoxCollider2D: a rectangle of `size` (in the object's local units, scaled by its transform) centred
// on the collider's offset and turned with the object.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    explicit BoxCollider2D(const glm::vec2& size = {1.0f, 1.0f}, const glm::vec2& offset = {0.0f, 0.0f})
        : Collider2D(offset), size_(size) {}

    glm::vec2 size() const { return size_; }
    void SetSize(const glm::vec2& size);

  protected:
    std::unique_ptr<b2Shape> CreateShape() const override;
    void WriteShape(b2Shape& shape, const ShapeFrame& frame) const override;

  private:
    glm::vec2 size_;
};

}  // namespace engine
