#pragma once
// SuccessPanelCtrl: the results of a completed FFA match. When the human placed first (it wins ties)
// a winner card comes first with its score, best score and coins; its next button (or Space,
// Escape) leads to the ranking list: one row per character by score, the last row keeping the
// human in view with its real place. The list's exit button (or Space, Escape) returns to the
// menu. The panel is a modal screen: nothing below it hears input while it is up. It plays the
// success sound as it opens.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
struct GameContext;
class ItemForRankPanel;
class PlayerController;

class SuccessPanelCtrl : public engine::Component, public engine::Screen {
  public:
    explicit SuccessPanelCtrl(GameContext& context) : context_(&context) {}

    engine::WeakRef<engine::GameObject> Root, panelRoot, superSettlt;
    engine::WeakRef<engine::Text> txtSuperScore, txtSuperBestScore, txtSuperCoin;
    std::vector<engine::WeakRef<ItemForRankPanel>> items;
    std::string successSound = "Success";
    /// The list's height besides its rows, and the height per row: it fits the rows it shows.
    float listChrome = 560.0f;
    float rowPitch = 122.0f;
    /// The list's exit (the interface returns to the menu).
    std::function<void()> onExit;

    /// Opens the panel for `roster`; 1 when `human` placed first, else 0.
    int ShowBoard(const std::vector<PlayerController*>& roster, const PlayerController* human);
    void ShowSuperSettlementPanel();
    void showSettlementPanel();
    void OnClickSuperSettlementNext();
    void ClickExit();
    void Hide();
    bool IsShown() const { return shown_; }
    const std::vector<engine::WeakRef<ItemForRankPanel>>& GetItems();
    /// The roster ordered by score for this showing.
    const std::vector<PlayerController*>& list() const { return list_; }

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnDestroy() override;

  private:
    void PopIn(engine::GameObject& node);

    GameContext* context_;
    std::vector<PlayerController*> list_;
    const PlayerController* human_ = nullptr;
    bool shown_ = false;
};
