#pragma once
// MenuSettings: the menu's scene values (scene data "Menu"): where the player's character stands on
// show, how close the camera comes to it, and how far below it the camera centres (so the character
// sits in the open middle between the title and the controls).

#include "engine/json/JsonFields.h"

#include <glm/vec2.hpp>

struct MenuSettings {
    glm::vec2 characterSpot{0.0f, -7.0f};
    float lensSize = 4.5f;
    glm::vec2 cameraOffset{0.0f, -0.8f};

    /// The scene data, or these values when it is missing or does not fit (logged).
    static MenuSettings Load();

    RB_JSON_FIELDS(characterSpot, lensSize, cameraOffset)
};
