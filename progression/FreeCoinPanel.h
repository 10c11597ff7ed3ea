#pragma once
// FreeCoinPanel: the menu's free-coin panel, a card that trades a rewarded video for coins. A modal
// screen while shown; Escape or its close button put it away.

#include "engine/core/Component.h"
#include "engine/ui/Screen.h"

class FreeCoinPanel : public engine::Component, public engine::Screen {
  public:
    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;
    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
};
