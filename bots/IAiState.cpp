/*
 * Supplies the states' shared random draw and level clock.
 */
#include "bots/IAiState.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

int IAiState::Draw() {
    return engine::Random::Range(1, 100);
}

float IAiState::LevelTime() {
    return static_cast<float>(engine::Time::TimeSinceLevelLoad());
}
