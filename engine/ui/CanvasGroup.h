#pragma once
// CanvasGroup: fades and gates a UI subtree. Its alpha multiplies into every graphic below it (groups
// nest by multiplying); interactable = false makes the widgets below ignore presses (their graphics
// still block); blocksRaycasts = false lets presses pass through the subtree to what lies beneath.
// A disabled group has no effect. Alpha tweens act on `alpha`.

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component, public IAlphaTarget {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    /// The combined state of the enabled groups on `object` and its ancestors.
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);
};

}  // namespace engine
