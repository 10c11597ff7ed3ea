#pragma once
// PressHandler: raises OnPress when a press on its UI object starts, so controls react on press
// rather than on release.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerHandler.h"

class PressHandler : public engine::Component, public engine::IPointerHandler {
  public:
    engine::Event<> OnPress;

    bool OnPointerDown(const engine::PointerEventData& /*data*/) override {
        OnPress.Raise();
        return true;
    }
    bool FollowsDrags() const override { return false; }
};
