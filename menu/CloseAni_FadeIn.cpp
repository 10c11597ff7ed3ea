/*
 * Awake makes sure there is a transparency group, and each OnEnable restarts the fade on it from
 * lowAlpha, cancelling a fade that is still running.
 */
#include "menu/CloseAni_FadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"

void CloseAni_FadeIn::Awake() {
    // A group that is already there keeps its alpha until OnEnable.
    if (!gameObject().GetComponent<engine::CanvasGroup>())
        gameObject().AddComponent<engine::CanvasGroup>().alpha = lowAlpha;
}

void CloseAni_FadeIn::OnEnable() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group)
        return;
    engine::TweenManager& tweens = scene().tweens();
    tweens.Cancel(tweenId_);
    group->alpha = lowAlpha;
    // The tween holds a weak reference, so an update after the group is gone does nothing.
    const engine::WeakRef<engine::CanvasGroup> target = group;
    tweenId_ = tweens.Value(&gameObject(), lowAlpha, 1.0f, time)
                   .SetIgnoreTimeScale()
                   .OnUpdate([target](float a) {
                       if (engine::CanvasGroup* g = target.Get())
                           g->alpha = a;
                   })
                   .id();
}
