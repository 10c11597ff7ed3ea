/*
 * Switching the GameObject on and off drives this panel: Show and Hide do only that, and OnEnable
 * and OnDisable then put it on the screen stack and take it off again, with the cards initialised
 * afresh at each enabling.
 */
#include "progression/FreeCoinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScreenStack.h"
#include "progression/FreeCoinItem.h"
#include "shell/WholeGameCtrl.h"

void FreeCoinPanel::Show() {
    gameObject().SetActive(true);
}

void FreeCoinPanel::Hide() {
    gameObject().SetActive(false);
}

void FreeCoinPanel::OnEnable() {
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Push(*this, *this);
    if (auto* content = gameObject().GetComponent<FreeCoinPanelContentData>()) {
        for (const auto& card : content->freeCoinItem) {
            if (FreeCoinItem* item = card.Get())
                item->Initialize();
        }
    }
}

void FreeCoinPanel::OnDisable() {
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Remove(*this);
}

bool FreeCoinPanel::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause)
        Hide();
    // True whatever the action, not just for Pause; OnPointer answers the same way.
    return true;
}

bool FreeCoinPanel::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}
