#pragma once
// ShopSettings: the shop's scene values (scene data "Shop"): which skins and weapons the two panels
// sell and in what order, the card list's spacing and card size, the rarity tints, the price colours
// and the feel of a short purchase. Missing or unreadable data gives these built-in values (logged).

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"

#include <glm/vec2.hpp>

#include <vector>

struct ShopSettings {
    /// SKINTYPE numbers, in card order (card 0 is centred first).
    std::vector<int> skinTypes{1, 2, 3, 4, 5};
    /// WEAPONTYPE numbers, in card order. The Hammer never throws, so it is not offered.
    std::vector<int> weaponTypes{0, 1, 2, 3, 4};
    int offsetOfChildX = 270;
    float snapSeconds = 0.3f;
    glm::vec2 cardSize{250.0f, 430.0f};
    /// Card tint by rarity 1..5 (a rarity past the list takes the last entry).
    std::vector<engine::Color> rarityColors{{0.55f, 0.6f, 0.66f, 1.0f},
                                            {0.33f, 0.72f, 0.42f, 1.0f},
                                            {0.3f, 0.55f, 0.95f, 1.0f},
                                            {0.68f, 0.4f, 0.92f, 1.0f},
                                            {0.98f, 0.72f, 0.22f, 1.0f}};
    engine::Color priceColor{0.12f, 0.08f, 0.02f, 1.0f};
    engine::Color shortPriceColor{0.85f, 0.12f, 0.1f, 1.0f};
    /// A purchase the wallet cannot pay shakes the button this far, this long.
    float shakeDistance = 18.0f;
    float shakeSeconds = 0.35f;

    static ShopSettings Load();
    const engine::Color& RarityColor(int rarity) const;

    RB_JSON_FIELDS(skinTypes, weaponTypes, offsetOfChildX, snapSeconds, cardSize, rarityColors, priceColor,
                   shortPriceColor, shakeDistance, shakeSeconds)
};
