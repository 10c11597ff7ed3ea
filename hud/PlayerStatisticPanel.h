#pragma once
// PlayerStatisticPanel: what the human's life in a left match came to, shown as it leaves: score,
// kills, time alive, who killed it last and the coins the match paid (a leave pays none). Its exit
// button (or Space, Escape) closes it; the game is already back in the menu underneath. A modal
// screen while shown. A rewarded-video button worth about a quarter of the earned coins shows when
// that is at least 25 coins and a video is ready; the coins come only with a video watched through.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
struct GameContext;
struct MatchLeftEvent;

class PlayerStatisticPanel : public engine::Component, public engine::Screen {
  public:
    explicit PlayerStatisticPanel(GameContext& context) : context_(&context) {}

    engine::WeakRef<engine::Text> txtScore, txtKills, txtTime, txtMurderer, txtCoins;
    engine::WeakRef<engine::Button> btnAd;
    engine::WeakRef<engine::Text> txtAd;

    void Show(const MatchLeftEvent& e);
    void ClickExit();
    /// The ad button's worth for `earnedCoins`; shown when at least 25 and a video is ready.
    void ShowAdButton(int earnedCoins);
    void ClickAd();
    /// The video was watched to the end: its coins are paid and the button goes.
    void SuccessVideoAds();
    int AdCoins() const { return adCoins_; }
    bool IsShown() const { return shown_; }

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnDestroy() override;

  private:
    GameContext* context_;
    bool shown_ = false;
    int adCoins_ = 0;
};
