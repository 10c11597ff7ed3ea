#pragma once
// RectTransform: a UI node's rectangle inside its parent's, in canvas units (y up). Anchors are
// fractions of the parent rect; the node's size is the anchor span plus sizeDelta; the pivot is a
// fraction of the node's own rect; the anchored position (the object's local x, y, so move tweens
// work on UI) places the pivot relative to the anchors' reference point. The object's local scale
// scales the node and its children about the pivot. Its z rotation and yaw turn and mirror the
// node's own graphics (children are laid out unturned).

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class Canvas;
class GameObject;
class Scene;

/// An axis-aligned rectangle.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Where a node sits in its root canvas: its pivot point, the scale of its own units, its size and
/// pivot. Canvas units start at the canvas's bottom-left corner.
struct RectFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};

    /// The node's rectangle relative to its pivot, in its own units.
    UiRect localRect() const { return {-pivot * size, (glm::vec2(1.0f) - pivot) * size}; }
    glm::vec2 LocalToCanvas(glm::vec2 local) const { return origin + scale * local; }
    glm::vec2 CanvasToLocal(glm::vec2 p) const;
    UiRect canvasRect() const;
};

class RectTransform : public Component {
  public:
    /// A new UI object under `parent` with a RectTransform.
    static RectTransform& Create(Scene& scene, std::string name, GameObject* parent = nullptr);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    /// Anchors at one point.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    /// Stretches over the parent with edge insets (left, bottom) and (right, top), in canvas units.
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));

    /// The node's size in its own units.
    glm::vec2 size() const { return frame().size; }
    /// Sets sizeDelta so the node gets this size with its current anchors.
    void SetSize(glm::vec2 size);

    RectFrame frame() const;
    /// This node's frame when its parent's frame is `parent`.
    RectFrame ChildFrame(const RectFrame& parent) const;
    /// The frame of any UI object: its RectTransform's, or its root canvas's.
    static RectFrame FrameOf(const GameObject& object);
    UiRect canvasRect() const { return frame().canvasRect(); }

    /// The canvas this node draws on (nearest in its parents), and the root of that canvas tree.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    /// A screen point (output pixels) in this node's local units, relative to its pivot.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    /// The node's rectangle on screen (output pixels, origin top-left).
    UiRect screenRect() const;
    bool ContainsScreenPoint(glm::vec2 screen) const { return screenRect().Contains(screen); }
};

}  // namespace engine
