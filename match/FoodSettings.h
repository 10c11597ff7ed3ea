#pragma once
// FoodSettings: the food field's scene values (scene data "Food"): how many of each pick-up exist, the
// pellet types (image and score per type, index = type), the pellet tints, the looks and trigger sizes
// of every pick-up, the experience food pieces, the pick-up flash, and the refill schedule. Missing
// members keep the values below.

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

/// A pick-up other than a pellet: hearts, mystery items and the two further kinds.
struct PickupSettings {
    std::string name = "Item";
    std::string image;
    std::string tag = "Untagged";
    std::string layer = "Item";
    float size = 0.7f;     // drawn size in world units
    float radius = 0.35f;  // trigger radius
    /// Leaves the pick-up flash behind when taken or removed.
    bool flashOnDisable = true;
    RB_JSON_FIELDS(name, image, tag, layer, size, radius, flashOnDisable)
};

struct FoodPelletSettings {
    /// One image per food type, in the order of foodScores.
    std::vector<std::string> sprites;
    float size = 0.34f;
    float radius = 0.2f;
    RB_JSON_FIELDS(sprites, size, radius)
};

struct XpFoodSettings {
    std::vector<std::string> sprites;
    float size = 0.3f;
    float radius = 0.2f;
    /// Linear damping of a dropped piece: how soon it comes to rest after its push.
    float drag = 5.0f;
    /// A dropped piece cannot be picked up for this long.
    float colliderDelay = 0.9f;
    /// A piece outside the arena is put back this far inside its bounds.
    float insideMargin = 2.0f;
    RB_JSON_FIELDS(sprites, size, radius, drag, colliderDelay, insideMargin)
};

/// The short flash where a pick-up was taken: a ring that grows and fades, and a few sparks.
struct PickupFlashSettings {
    std::string ringImage;
    std::string sparkImage;
    float ringSize = 1.0f;
    float sparkSize = 0.22f;
    int sparkCount = 6;
    float sparkDistance = 0.7f;
    float seconds = 0.45f;
    /// The flash object removes itself after this long.
    float lifeTime = 1.0f;
    RB_JSON_FIELDS(ringImage, sparkImage, ringSize, sparkSize, sparkCount, sparkDistance, seconds, lifeTime)
};

/// A refill check: first after `delay` seconds, then every period; the period is a whole number of
/// seconds drawn uniformly from [periodMin, periodMax] at each match start (fixed when they are equal).
struct RefillSettings {
    float delay = 2.0f;
    int periodMin = 10;
    int periodMax = 10;
    RB_JSON_FIELDS(delay, periodMin, periodMax)
};

struct FoodSettings {
    int foodCount = 200;
    int heartCount = 5;
    int randomItemCount = 5;
    int fireCountAddCount = 3;
    int invincibleCount = 3;
    /// Experience food pieces owned by each character.
    int xpFoodCount = 12;
    /// Score of each food type; the last one is also what a hit that does not kill earns.
    std::vector<int> foodScores{1, 2, 3};
    std::vector<engine::Color> foodColorPool;
    FoodPelletSettings food;
    XpFoodSettings xpFood;
    PickupSettings heart{"Heart", "Items/heart", "Heart", "Item", 0.7f, 0.35f, true};
    PickupSettings randomItem{"RandomItem", "Items/mystery", "RandomItem", "Item", 0.75f, 0.38f, true};
    PickupSettings fireCountAdd{
        "FireCountAdd", "Items/fireCountAdd", "FireCountAdd", "Item", 0.7f, 0.35f, true};
    PickupSettings invincible{"Invincible", "Items/invincible", "Invincible", "Item", 0.7f, 0.35f, true};
    PickupFlashSettings pickupFlash;
    /// The mystery items appear this long after the first match start.
    float randomItemsDelay = 3.0f;
    RefillSettings checkFoods{2.0f, 10, 10};
    RefillSettings checkHearts{15.0f, 15, 15};
    RefillSettings checkEffect{20.0f, 10, 44};
    RefillSettings checkRandomItem{20.0f, 15, 34};
    /// What the two further pick-ups do: the shield of an "Invincible" pick-up lasts this long; a
    /// "FireCountAdd" pick-up adds one weapon per throw up to maxFireCount, until the next spawn.
    float invincibleShieldSeconds = 4.0f;
    int maxFireCount = 3;
    /// Pick-ups are placed this far inside the arena's bounds. The characters are held a body's
    /// width inside the bounds, so a pellet placed right at the edge could never be eaten, and an
    /// uneaten pellet is never placed again: the edge would slowly collect the whole field.
    float edgeMargin = 0.0f;

    RB_JSON_FIELDS(foodCount, heartCount, randomItemCount, fireCountAddCount, invincibleCount, xpFoodCount,
                   foodScores, foodColorPool, food, xpFood, heart, randomItem, fireCountAdd, invincible,
                   pickupFlash, randomItemsDelay, checkFoods, checkHearts, checkEffect, checkRandomItem,
                   invincibleShieldSeconds, maxFireCount, edgeMargin)
};
