#include "shell/UtilsMethod.h"

#include <cmath>

bool UtilsMethod::GetRandomBoolWitWeigth(int weightWithTrue) {
    // A fresh generator per call, seeded from the game's generator so seeded runs repeat.
    engine::RandomStream fresh(engine::Random::NextUInt());
    return weightWithTrue >= fresh.Range(1, 100);
}

int UtilsMethod::GetPeakFallRandom(int max, int min) {
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    return static_cast<int>(std::floor(static_cast<double>(min) + std::fabs(static_cast<double>(r1) - r2) *
                                                                      (static_cast<double>(max) - min + 1)));
}
