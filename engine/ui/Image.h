#pragma once
// Image: a sprite (or, without one, a plain colour) filling its RectTransform. Filled images show
// fillAmount of the picture: horizontally (origin 0 left, 1 right), vertically (0 bottom, 1 top) or
// as a clock hand sweep (origin 0 bottom, 1 right, 2 top, 3 left; clockwise by default).
// preserveAspect fits the sprite inside the rect without stretching.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// Sizes the rect to the sprite's pixel size (one canvas unit per pixel).
    void SetNativeSize();

    void DrawUi(Renderer& renderer, const UiDrawContext& ctx) override;
};

}  // namespace engine
