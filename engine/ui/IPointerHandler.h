#pragma once
// IPointerHandler: a component that takes pointer presses on its object's UI graphics (or their
// children's). A press goes to the topmost raycast graphic under the pointer; from its object upward,
// the first handler whose OnPointerDown returns true owns the press, and every drag and the release
// of that pointer go to it, wherever the pointer moves. A handler that does not follow drags (a
// button) hands a press that turns into a drag to the nearest ancestor that captures drags (a scroll
// view), and hears OnPointerCancel.

#include "engine/ui/PointerEvent.h"

namespace engine {

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    /// Return false to decline (not interactable); the press then goes on to the ancestors.
    virtual bool OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    /// Another handler took over this press.
    virtual void OnPointerCancel() {}
    virtual bool FollowsDrags() const { return true; }
    virtual bool CapturesDrags() const { return false; }
    /// A press this handler declined goes on to what lies under the UI (the arena) rather than
    /// stopping at its graphic, unless another handler on the way takes it.
    virtual bool LetsDeclinedPressesThrough() const { return false; }
};

}  // namespace engine
