#pragma once
// Selectable: the base of pressable widgets. It is interactable when its flag is set, it is active
// and enabled, and no canvas group above forbids it. It tints its target graphic (by default the
// graphic on its own object) with the normal, pressed or disabled colour through the graphic's state
// tint, so the graphic's own colour stays the game's.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Selectable : public Component, public IPointerHandler {
  public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Empty: the graphic on this object.
    WeakRef<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    bool OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerCancel() override;

    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    /// Sets the target graphic's tint for the current state.
    void ApplyTint();

  protected:
    Graphic* target() const;
    bool pressed_ = false;
};

}  // namespace engine
