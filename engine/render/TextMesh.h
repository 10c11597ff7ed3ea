#pragma once
// TextMesh: text drawn in the world pass (name plates, floating numbers). fontSize is the em size in
// world units; the anchor says which point of the text block sits at the object's position. The
// text turns and mirrors with the transform like a sprite. Alpha tweens act on the colour's alpha.

#include "engine/core/Color.h"
#include "engine/core/Tween.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/TextAnchor.h"

#include <string>

namespace engine {

class TextMesh : public Renderable2D, public IAlphaTarget {
  public:
    std::string text;
    float fontSize = 0.5f;
    Color color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void Draw(Renderer& renderer, const Camera2D& camera) override;
};

}  // namespace engine
