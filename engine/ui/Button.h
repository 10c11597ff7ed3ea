#pragma once
// Button: raises onClick when a press that started on it is released over it while it is
// interactable. A press that turns into a drag inside a scroll view goes to the scroll view and
// clicks nothing.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    Event<> onClick;

    void OnPointerUp(const PointerEventData& data) override;
    bool FollowsDrags() const override { return false; }
};

}  // namespace engine
