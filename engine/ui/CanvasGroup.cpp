/*
 * Folds the enabled groups met on the walk from an object up through its parents: alpha by
 * multiplication, each flag by letting a single false decide the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // Groups of 0.5 on the object and 0.5 on its parent give 0.25; a disabled group counts
            // as 1.
            if (g->enabled())
                a *= g->alpha;
        }
    }
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // The first false ends the walk, since no ancestor can turn it back on.
            if (g->enabled() && !g->interactable)
                return false;
        }
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts)
                return false;
        }
    }
    return true;
}

}  // namespace engine
