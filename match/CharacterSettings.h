#pragma once
// CharacterSettings: the tuning values every character is built with (scene data "Match", member
// "character"): bases and limits of size, speed and throw time, the knife pose in the hand, the heart
// row and the shield colour.

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct CharacterSettings {
    float defaultPlayerSize = 1.0f;
    float startMovementSpeed = 4.0f;
    float startKnifeFlyTime = 0.45f;
    float minMovementSpeed = 2.5f;
    float maxPlayerSize = 2.2f;
    float minKnifeFlyTime = 0.25f;
    float rotation_Speed = 8.0f;
    int fallingXpFoodCount = 6;
    int heartCount = 5;
    float bodyRadius = 0.5f;
    glm::vec2 defaultKnifePosition{0.0f, 0.18f};
    glm::vec3 defaultKnifeRotation{0.0f, 0.0f, -30.0f};
    glm::vec3 defaultKnifeSize{1.0f, 1.0f, 1.0f};
    engine::Color shieldColor{1.0f, 0.95f, 0.45f, 1.0f};

    RB_JSON_FIELDS(defaultPlayerSize, startMovementSpeed, startKnifeFlyTime, minMovementSpeed, maxPlayerSize,
                   minKnifeFlyTime, rotation_Speed, fallingXpFoodCount, heartCount, bodyRadius,
                   defaultKnifePosition, defaultKnifeRotation, defaultKnifeSize, shieldColor)
};
