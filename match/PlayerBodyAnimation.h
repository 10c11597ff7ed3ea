#pragma once
// PlayerBodyAnimation: the skin body's procedural animation, read from its Animator and SkinCtrl: a
// waddle while the legs run (faster with the boost), a quick swell on a throw ("tAtk"), a squash on
// a hit ("tHit"). The death pose ("isDeath") stops the waddle; the death swell is the character's.

#include "engine/core/Component.h"

class PlayerBodyAnimation : public engine::Component {
  public:
    /// Waddle cycles per second at run speed 1.
    float stepRate = 2.6f;
    /// Hop height and sway, in body sizes and degrees.
    float hop = 0.06f;
    float sway = 7.0f;

    void Update() override;
    void OnDisable() override;

  private:
    float phase_ = 0.0f;
    float punch_ = 0.0f;
    float squash_ = 0.0f;
};
