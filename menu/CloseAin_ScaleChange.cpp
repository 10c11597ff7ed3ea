/*
 * Showing and hiding share one tween slot, tweenId_: each run cancels the previous tween, sets the
 * start scale and stores the new id.
 */
#include "menu/CloseAin_ScaleChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

void CloseAin_ScaleChange::OnEnable() {
    Run(lowScaleFactor, 1.0f);
}

void CloseAin_ScaleChange::OnDisable() {
    Run(1.0f, lowScaleFactor);
}

void CloseAin_ScaleChange::Run(float from, float to) {
    engine::TweenManager& tweens = scene().tweens();
    // Otherwise a quick hide and show would leave two tweens writing one scale.
    tweens.Cancel(tweenId_);
    transform().SetLocalScale(glm::vec3(from));
    // Real time: panels animate while the game is paused too.
    tweenId_ = tweens.Scale(gameObject(), glm::vec3(to), time).SetIgnoreTimeScale().id();
}
