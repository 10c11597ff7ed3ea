/*
 * Turns pointer drags and wheel turns into moves of the card list found on the content object. A
 * press stops running moves and sets isPointOn, drags shift the list, and a release or cancel
 * clears the flag and lets the list snap to a card. While the flag is set the wheel is ignored, so
 * the two inputs do not compete.
 */
#include "shop/CustomScrollerToLineCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "shop/ScrollerLineCtrl.h"

#include <cmath>

ScrollerLineCtrl* CustomScrollerToLineCtrl::line() {
    if (!line_.Get()) {
        if (engine::RectTransform* c = content.Get())
            line_ = c->gameObject().GetComponent<ScrollerLineCtrl>();
    }
    return line_.Get();
}

void CustomScrollerToLineCtrl::Update() {
    ScrollerLineCtrl* l = line();
    const engine::Input* input = engine::Input::Current();
    if (!l || !input || isPointOn)
        return;
    const glm::vec2 wheel = input->pointer().Wheel();
    // Turning away (or to the right) brings the next card in from the right.
    const float turn = std::abs(wheel.y) >= std::abs(wheel.x) ? wheel.y : wheel.x;
    if (turn > 0.0f)
        l->BtnController(false);
    else if (turn < 0.0f)
        l->BtnController(true);
}

bool CustomScrollerToLineCtrl::OnPointerDown(const engine::PointerEventData&) {
    if (!isActiveAndEnabled() || !engine::CanvasGroup::InteractableOf(gameObject()) || !line())
        return false;
    isPointOn = true;
    // A snap still running would keep writing the list's x and pull against the drag.
    line()->CancelMoves();
    return true;
}

void CustomScrollerToLineCtrl::OnDrag(const engine::PointerEventData& data) {
    ScrollerLineCtrl* l = line();
    const engine::RectTransform* c = content.Get();
    const engine::Canvas* root = c ? c->rootCanvas() : nullptr;
    if (!isPointOn || !l || !root)
        return;
    const float scale = root->scaleFactor();
    if (scale <= 1e-6f)
        return;
    // Dividing by the canvas scale turns the pointer delta into canvas units: a delta of 30 at
    // scale 2 moves the list by 15. SetListX stops it at the outermost cards.
    l->SetListX(l->ListX() + data.delta.x / scale);
}

void CustomScrollerToLineCtrl::OnPointerUp(const engine::PointerEventData&) {
    Release();
}

void CustomScrollerToLineCtrl::OnPointerCancel() {
    Release();
}

void CustomScrollerToLineCtrl::Release() {
    // Without a press accepted by OnPointerDown there is nothing to snap.
    if (!isPointOn)
        return;
    isPointOn = false;
    if (ScrollerLineCtrl* l = line_.Get())
        l->AutoLayoutX();
}
