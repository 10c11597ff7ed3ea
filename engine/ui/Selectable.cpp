/*
 * Keeps a pressable widget's tint in step with its state: the pointer callbacks and OnDisable set
 * pressed_ and then reapply the tint, and a press is accepted only while the widget is
 * interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.Get())
        return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = target();
    if (!g)
        return;
    // Checked before pressed_, so a widget forbidden in mid-press shows disabledColor even though
    // pressed_ is still true.
    if (!IsInteractable()) {
        g->stateTint = disabledColor;
    } else {
        g->stateTint = pressed_ ? pressedColor : normalColor;
    }
}

bool Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable())
        return false;
    pressed_ = true;
    ApplyTint();
    return true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerCancel() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine
