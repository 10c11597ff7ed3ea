#pragma once
// BotSettings: the scene values of the bots (assets/Scene/Bots.json): the physics layers each sensing
// circle looks at and the distance scales of attacking and fleeing.

#include "engine/json/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct BotSettings {
    /// Food layers by need: 0 a healthy grown bot, 1 a bot of level 3 or less, 2 a bot on its last heart.
    std::vector<std::vector<std::string>> xpFoodLayers{
        {"Food", "XpFood", "Item"}, {"Food", "XpFood"}, {"Item", "XpFood"}};
    std::vector<std::string> playerLayers{"Player"};
    std::vector<std::string> knifeLayers{"Weapon"};
    float attackDistance = 1.2f;
    int avoidingDistance = 12;

    RB_JSON_FIELDS(xpFoodLayers, playerLayers, knifeLayers, attackDistance, avoidingDistance)

    /// The mask of a list of layer names; unknown names are logged and left out.
    static std::uint32_t Mask(const std::vector<std::string>& names);
    /// The settings of the shipped scene, or the built-in ones when they are missing or do not fit.
    static BotSettings Load();
};
