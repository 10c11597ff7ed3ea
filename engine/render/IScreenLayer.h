#pragma once
// IScreenLayer: something drawn over the world in screen space (the UI), after particles, in the
// order layers were added to the renderer.

namespace engine {

class Renderer;

class IScreenLayer {
  public:
    virtual ~IScreenLayer() = default;
    virtual void DrawScreen(Renderer& renderer) = 0;
};

}  // namespace engine
