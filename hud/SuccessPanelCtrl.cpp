/*
 * Runs the end-of-match results in one or two steps. ShowBoard ranks the roster into list_ and
 * opens the screen; a human in first place gets a winner's card before the list, anyone else goes
 * straight to the list. Both steps read list_ and human_, so the characters must still exist when
 * the card is dismissed. shown_ ties the push onto the screen stack to its removal in Hide or
 * OnDestroy.
 */
#include "hud/SuccessPanelCtrl.h"

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "hud/ItemForRankPanel.h"
#include "match/MatchRules.h"
#include "match/PlayerController.h"

#include <algorithm>

namespace {
constexpr float kPopSeconds = 0.35f;
constexpr float kPopFrom = 1.5f;
}  // namespace

int SuccessPanelCtrl::ShowBoard(const std::vector<PlayerController*>& roster, const PlayerController* human) {
    // Scores are gathered in roster order because the ranking returns indexes, which the loop
    // below turns back into characters.
    std::vector<int> scores;
    scores.reserve(roster.size());
    for (const PlayerController* p : roster)
        scores.push_back(p->currentScore());
    list_.clear();
    for (int index : MatchRules::RankByScore(scores))
        list_.push_back(roster[static_cast<std::size_t>(index)]);
    human_ = human;
    gameObject().SetActive(true);
    // A repeated call ranks and draws the board anew, but does not push the screen a second time
    // or restart the sound.
    if (!shown_) {
        shown_ = true;
        if (context_->screens)
            context_->screens->Push(*this, *this);
        if (engine::AudioSystem* audio = context_->audio) {
            audio->StopMusic();
            audio->PlaySound(successSound);
        }
    }
    // The return value tells the caller which step came up: 1 for the winner's card, 0 for the
    // list.
    if (!list_.empty() && list_.front() == human) {
        ShowSuperSettlementPanel();
        return 1;
    }
    showSettlementPanel();
    return 0;
}

void SuccessPanelCtrl::PopIn(engine::GameObject& node) {
    node.SetActive(true);
    // An earlier tween still running on this node would go on writing its scale and fight the new
    // one, so it is cancelled before the scale is reset. The node then shrinks from 1.5 times its
    // size to normal in 0.35 s.
    scene().tweens().CancelAll(node);
    node.transform().SetLocalScale(glm::vec3(kPopFrom));
    // The results come up over a stopped game too (real time).
    scene()
        .tweens()
        .Scale(node, glm::vec3(1.0f), kPopSeconds)
        .SetEase(engine::Ease::InCubic)
        .SetIgnoreTimeScale();
}

void SuccessPanelCtrl::ShowSuperSettlementPanel() {
    if (engine::GameObject* list = panelRoot.Get())
        list->SetActive(false);
    engine::GameObject* card = superSettlt.Get();
    if (!card || list_.empty())
        return;
    PopIn(*card);
    const PlayerController& winner = *list_.front();
    if (engine::Text* t = txtSuperScore.Get())
        t->text = std::to_string(winner.currentScore());
    // The larger value is shown, so the best never reads lower than the score beside it: a stored
    // best of 80 with a score of 120 shows 120.
    if (engine::Text* t = txtSuperBestScore.Get())
        t->text = engine::Format(engine::Localization::Translate("Best", "Best : {0}"),
                                 std::max(winner.maxScore, winner.currentScore()));
    if (engine::Text* t = txtSuperCoin.Get())
        t->text = "X" + std::to_string(winner.GetCoins);
}

void SuccessPanelCtrl::OnClickSuperSettlementNext() {
    if (engine::GameObject* card = superSettlt.Get())
        card->SetActive(false);
    showSettlementPanel();
}

const std::vector<engine::WeakRef<ItemForRankPanel>>& SuccessPanelCtrl::GetItems() {
    // The rows are looked up on first use and then kept, in the order found, which is also the
    // order of places. An empty result is not final: the next call searches again.
    if (items.empty()) {
        if (engine::GameObject* root = Root.Get()) {
            for (ItemForRankPanel* item : root->GetComponentsInChildren<ItemForRankPanel>(true))
                items.emplace_back(item);
        }
    }
    return items;
}

void SuccessPanelCtrl::showSettlementPanel() {
    const auto& rows = GetItems();
    if (engine::GameObject* list = panelRoot.Get()) {
        if (auto* rt = list->GetComponent<engine::RectTransform>()) {
            // The height follows the rows really filled: ten rows and six characters give
            // listChrome plus six times rowPitch.
            const std::size_t shown = std::min(rows.size(), list_.size());
            rt->sizeDelta.y = listChrome + static_cast<float>(shown) * rowPitch;
        }
        PopIn(*list);
    }
    bool humanShown = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ItemForRankPanel* row = rows[i].Get();
        if (!row)
            continue;
        // Rows beyond the last character are switched off, since they may still show an earlier
        // board.
        if (i >= list_.size()) {
            row->gameObject().SetActive(false);
            continue;
        }
        std::size_t place = i;
        const bool lastRow = i + 1 == rows.size();
        // Updated before the test below, so a human whose own place is the last row counts as
        // shown and needs no replacement.
        humanShown = humanShown || list_[i] == human_;
        if (lastRow && !humanShown) {
            // The human always sees its own line, with its real place.
            const auto at = std::find(list_.begin(), list_.end(), human_);
            // With five rows and the human in eighth place, the fifth row shows list_[7] and the
            // number 8, and the character in fifth place is left out. If the human is not in the
            // list, the row keeps its own place.
            if (at != list_.end())
                place = static_cast<std::size_t>(at - list_.begin());
        }
        row->Show(*list_[place], static_cast<int>(place) + 1, list_[place] == human_);
    }
}

void SuccessPanelCtrl::ClickExit() {
    if (!shown_)
        return;
    // With a handler set, closing is left entirely to it; Hide runs here only without one.
    if (onExit) {
        onExit();
    } else {
        Hide();
    }
}

void SuccessPanelCtrl::Hide() {
    if (engine::GameObject* list = panelRoot.Get())
        list->SetActive(false);
    if (engine::GameObject* card = superSettlt.Get())
        card->SetActive(false);
    gameObject().SetActive(false);
    if (shown_ && context_->screens)
        context_->screens->Remove(*this);
    // Cleared after the check above has used it. The next ShowBoard then pushes the screen and
    // plays the sound again.
    shown_ = false;
}

bool SuccessPanelCtrl::OnAction(engine::GameAction action) {
    if (action != engine::GameAction::Throw && action != engine::GameAction::Pause)
        return true;
    // The same key goes one step at a time: over the winner's card it leads to the list, and over
    // the list it leaves. Other actions are swallowed above.
    const engine::GameObject* card = superSettlt.Get();
    if (card && card->activeSelf()) {
        OnClickSuperSettlementNext();
    } else {
        ClickExit();
    }
    return true;
}

bool SuccessPanelCtrl::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void SuccessPanelCtrl::OnDestroy() {
    // Takes the screen off the stack if it is destroyed while open, so the stack does not keep an
    // entry for a dead object.
    if (shown_ && context_->screens)
        context_->screens->Remove(*this);
}
