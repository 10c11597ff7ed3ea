#pragma once
// Canvas: the root of a UI tree, drawn over the world in screen space, canvases with a higher
// sortingOrder on top. Layouts are authored for a 1080 x 1920 reference. In the default Expand mode
// the scale is min(width / 1080, height / 1920): the whole reference rectangle always fits, a portrait
// phone shows it edge to edge, a landscape desktop window shows it full height with extra room left
// and right (where anchored side panels go). MatchWidthOrHeight blends the two ratios
// logarithmically by matchWidthOrHeight (0 width, 1 height) for layouts that prefer one axis.
// A canvas below another canvas is part of that tree; with overrideSorting it draws (and takes
// pointer presses) as its own layer at its own sortingOrder.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class GameObject;
class Scene;

class Canvas : public Component {
  public:
    enum class ScaleMode { Expand, MatchWidthOrHeight, ConstantPixelSize };

    /// A new root object with a Canvas and a RectTransform.
    static Canvas& Create(Scene& scene, std::string name, int sortingOrder = 0);

    int sortingOrder = 0;
    bool overrideSorting = false;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    /// ConstantPixelSize only.
    float constantScale = 1.0f;

    /// Output pixels per canvas unit for this canvas tree on the current screen.
    float scaleFactor() const;
    /// The canvas size in canvas units (the screen divided by the scale).
    glm::vec2 size() const;
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, ScaleMode mode, float match,
                          float constant = 1.0f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// A canvas that draws as its own layer: a root, or a nested canvas with overrideSorting.
    bool drawsOwnLayer() const { return isRootCanvas() || overrideSorting; }

    /// A player's interface scale, multiplied into every canvas tree's scale (1: as authored).
    static float uiScale();
    static void SetUiScale(float scale);

    /// The screen size in output pixels, shared by every canvas; the UI system keeps it current.
    static glm::vec2 screenSize();
    static void SetScreenSize(glm::vec2 pixels);

    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
};

}  // namespace engine
