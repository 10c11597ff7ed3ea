#pragma once
// CustomScrollerToLineCtrl: the scroll view around a snapping card list. It drags the list
// horizontally only, clamped to the outermost cards and without inertia; a release snaps the list to
// the nearest card. The mouse wheel steps the list one card per notch while the view is shown.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {
class RectTransform;
}
class ScrollerLineCtrl;

class CustomScrollerToLineCtrl : public engine::Component, public engine::IPointerHandler {
  public:
    engine::WeakRef<engine::RectTransform> content;
    bool isPointOn = false;

    /// The list on the content (found on first use).
    ScrollerLineCtrl* line();

    void Update() override;

    bool OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerCancel() override;
    bool CapturesDrags() const override { return true; }

  private:
    void Release();
    engine::WeakRef<ScrollerLineCtrl> line_;
};
