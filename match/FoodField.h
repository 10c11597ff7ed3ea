#pragma once
// FoodField: builds the food field of the game scene from the scene data "Food": the farm object with
// its FarmManager, and the templates of food pellets, hearts, mystery items, the two further pick-ups,
// experience food pieces and the pick-up flash. Nothing is placed until the first match starts.

#include "engine/core/Scene.h"
#include "match/FoodSettings.h"

#include <memory>

class FarmManager;
class GameManager;
class PickupFlashPool;

namespace FoodField {

/// Sorting orders: on the floor, under the characters.
constexpr int kFoodOrder = 0;
constexpr int kXpFoodOrder = 1;
constexpr int kItemOrder = 2;
constexpr int kFlashOrder = 20;

/// The scene data "Food", or the built-in values (with an error log) when it is missing or broken.
FoodSettings LoadSettings();

/// The farm object "FarmManager" at the scene root, placing things in `gm`'s arena.
FarmManager& Build(engine::Scene& scene, GameManager& gm);
FarmManager& Build(engine::Scene& scene, GameManager& gm, const FoodSettings& settings);

// Template builders. Each returns a fresh, inactive object; the farm places and activates it.
engine::GameObject& BuildFood(engine::Scene& scene, const FoodSettings& settings);
engine::GameObject& BuildXpFood(engine::Scene& scene, const FoodSettings& settings);
engine::GameObject& BuildPickup(engine::Scene& scene, const PickupSettings& pickup,
                                const PickupFlashSettings& flash);
/// As above, the flashes taken from (and given back to) `flashes` instead of built each time.
engine::GameObject& BuildPickup(engine::Scene& scene, const PickupSettings& pickup,
                                const std::shared_ptr<PickupFlashPool>& flashes);
/// A flash built for one play: it removes itself after its life time.
engine::GameObject& BuildPickupFlash(engine::Scene& scene, const PickupFlashSettings& flash);

}  // namespace FoodField
