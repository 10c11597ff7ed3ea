#pragma once
// Ease curves: map linear progress t in [0, 1] to eased progress.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    OutElastic,
    Punch,  // rises and settles back to the start: for shakes and pops
};

float Evaluate(Ease ease, float t);

}  // namespace engine
