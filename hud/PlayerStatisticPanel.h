#pragma once
// PlayerStatisticPanel: what the human's life in a left match came to, shown as it leaves: score,
// kills, time alive, who killed it last and the coins the match paid (a leave pays none). Its exit
// button (or Space, Escape) closes it; the game is already back in the menu underneath. A modal
// screen while shown.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

namespace engine {
class Text;
}  // namespace engine
struct GameContext;
struct MatchLeftEvent;

class PlayerStatisticPanel : public engine::Component, public engine::Screen {
  public:
    explicit PlayerStatisticPanel(GameContext& context) : context_(&context) {}

    engine::WeakRef<engine::Text> txtScore, txtKills, txtTime, txtMurderer, txtCoins;

    void Show(const MatchLeftEvent& e);
    void ClickExit();
    bool IsShown() const { return shown_; }

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnDestroy() override;

  private:
    GameContext* context_;
    bool shown_ = false;
};
