#pragma once
// FxSettings: the looks and the tuning of the arena's effects (scene data "Effects"): sizes in world
// units, flash times in seconds, the bomb's push and reach, the areas of lava and ice, the wind.

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"

#include <string>

/// A picture that flashes: drawn at `size`, growing from `growFrom` to `growTo` times over `seconds`.
struct FxFlashSettings {
    std::string image;
    float size = 1.0f;
    engine::Color color{1, 1, 1, 1};
    float seconds = 0.35f;
    float growFrom = 0.4f;
    float growTo = 1.2f;
    /// Particles thrown out at once.
    std::string particle;
    int burst = 0;
    float particleSize = 0.2f;
    float particleSpeed = 3.0f;
    float particleLife = 0.5f;
    engine::Color particleColor{1, 1, 1, 1};
    std::string sound;
    RB_JSON_FIELDS(image, size, color, seconds, growFrom, growTo, particle, burst, particleSize,
                   particleSpeed, particleLife, particleColor, sound)
};

struct FxSettings {
    FxFlashSettings hitBlast;
    FxFlashSettings fecesSmoke;
    FxFlashSettings afterGlow;
    FxFlashSettings bomb;
    float bombPower = 14.0f;
    float bombRadius = 2.2f;
    FxFlashSettings lava;
    float lavaRadius = 1.3f;
    FxFlashSettings ice;
    float iceRadius = 1.6f;
    /// The frozen throw's trail: particles per second left behind, and the burst where it ends.
    FxFlashSettings snow;
    float snowRate = 45.0f;
    FxFlashSettings wind;
    float windLength = 9.0f;
    float windWidth = 2.2f;
    float windForce = 30.0f;
    float windRate = 26.0f;
    RB_JSON_FIELDS(hitBlast, fecesSmoke, afterGlow, bomb, bombPower, bombRadius, lava, lavaRadius, ice,
                   iceRadius, snow, snowRate, wind, windLength, windWidth, windForce, windRate)
};
