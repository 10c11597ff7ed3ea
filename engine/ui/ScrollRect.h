#pragma once
// ScrollRect: drags its content inside a viewport (its own rect unless `viewport` is set), along the
// enabled axes, clamped so the content never leaves a gap at either end (content smaller than the
// viewport rests at the start: left, top). No inertia: the content stops when the pointer stops.
// Drags that start on buttons inside it become scrolls. The clamp is kept every frame, so content
// that changes size or is moved by a tween stays in range.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public IPointerHandler {
  public:
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    Event<glm::vec2> onValueChanged;

    /// 0 at the left / bottom end, 1 at the right / top end; 0 when the content fits.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    bool isDragging() const { return dragging_; }

    bool OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerCancel() override { dragging_ = false; }
    bool CapturesDrags() const override { return true; }

    void LateUpdate() override { Clamp(); }
    /// Moves the content back into range now.
    void Clamp();

  private:
    UiRect ViewRect() const;
    void ClampSilently();
    /// Moves the content by a canvas-unit offset.
    void MoveContent(glm::vec2 canvasDelta);
    bool dragging_ = false;
};

}  // namespace engine
