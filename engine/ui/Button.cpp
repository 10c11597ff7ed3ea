/*
 * Turns a pointer release into a click, reading pressed_ before the base class handles the
 * release.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerUp(const PointerEventData& data) {
    const bool wasPressed = pressed_;
    Selectable::OnPointerUp(data);
    if (wasPressed && data.releasedOverTarget && IsInteractable())
        onClick();
}

}  // namespace engine
