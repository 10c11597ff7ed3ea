#pragma once
// Graphic: the base of drawn UI elements (Image, Text): a colour, whether it catches pointer presses
// (raycastTarget) and a state tint that widgets (Selectable) multiply in for pressed and disabled
// looks without touching the colour the game sets. Alpha tweens act on the colour's alpha.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/render/PlanarPose.h"
#include "engine/render/QuadDraw.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Renderer;

/// What a graphic needs to draw itself: its frame and how canvas units map to the screen.
struct UiDrawContext {
    RectFrame frame;
    /// Output pixels per canvas unit.
    float scale = 1.0f;
    float screenHeight = 0.0f;
    /// Product of the canvas groups above.
    float alpha = 1.0f;
    /// Turn and mirroring from the node's rotation (scale signs are in the frame).
    PlanarPose pose;

    SDL_FPoint ToScreen(glm::vec2 canvasPoint) const {
        return {canvasPoint.x * scale, screenHeight - canvasPoint.y * scale};
    }
    /// The node's whole rect as a quad: destination, pivot, turn and mirroring.
    QuadDraw NodeQuad() const;
};

class Graphic : public Component, public IAlphaTarget {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    /// Multiplied into the colour when drawn; owned by the widget on the same object, if any.
    Color stateTint{1, 1, 1, 1};

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    RectTransform* rectTransform() const;
    /// colour x state tint x group alpha.
    Color DrawColor(const UiDrawContext& ctx) const;

    virtual void DrawUi(Renderer& renderer, const UiDrawContext& ctx) = 0;
};

}  // namespace engine
