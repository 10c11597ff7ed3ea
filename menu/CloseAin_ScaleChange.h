#pragma once
// CloseAin_ScaleChange: a panel that grows from lowScaleFactor to full size when shown; when hidden
// it is set to full size and the reverse starts (so it is small again the next time it shows).

#include "engine/core/Component.h"

class CloseAin_ScaleChange : public engine::Component {
  public:
    float lowScaleFactor = 0.5f;
    float time = 0.4f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Run(float from, float to);
    int tweenId_ = 0;
};
