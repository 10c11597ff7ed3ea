#pragma once
// CloseAni_FadeIn: a panel that fades in from lowAlpha when shown, through a transparency group it
// adds to its object when there is none.

#include "engine/core/Component.h"

class CloseAni_FadeIn : public engine::Component {
  public:
    float lowAlpha = 0.3f;
    float time = 0.4f;

    void Awake() override;
    void OnEnable() override;

  private:
    int tweenId_ = 0;
};
