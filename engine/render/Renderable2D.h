#pragma once
// Renderable2D: a component drawn in the world pass (sprites, world text). The pass draws enabled
// renderables of active objects by ascending sortingOrder, equal orders in creation order.

#include "engine/core/Component.h"

namespace engine {

class Renderer;
class Camera2D;

class Renderable2D : public Component {
  public:
    ~Renderable2D() override;

    int sortingOrder = 0;

    virtual void Draw(Renderer& renderer, const Camera2D& camera) = 0;

  protected:
    void Attached() override;
};

}  // namespace engine
