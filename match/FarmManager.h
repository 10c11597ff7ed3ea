#pragma once
// FarmManager: stocks the arena with things to pick up: food pellets, hearts, mystery items, the two
// further pick-up kinds, and each character's pool of experience food. Everything is created once, at
// the first match start, and then recycled: a taken object is switched off and a periodic check puts
// it back at a random arena point. The checks keep running between matches; each match start
// re-schedules them (never adding a second set). One per scene; `instance` is the first constructed.

#include "common/GameContext.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "match/FoodSettings.h"

#include <glm/glm.hpp>

#include <vector>

class GameManager;

class FarmManager : public engine::Component, public IFoodScores {
  public:
    explicit FarmManager(FoodSettings settings = {});

    /// The first farm constructed (while it lives).
    static FarmManager* instance();

    /// Share of its score a dying character drops as experience food.
    static constexpr double FallExpRate = 0.15;
    /// Share of the victim's score the killer eats.
    static constexpr double KillGetExpRate = 0.25;

    bool isFoodsSpawned = false;
    engine::Template foodTemplate, heartTemplate, randomItemTemplate, fireCountAddTemplate,
        invincibleTemplate;
    engine::Template xpFoodTemplate;
    int foodCount = 0, heartCount = 0, randomItemCount = 0, fireCountAddCount = 0, invincibleCount = 0;
    /// Experience food pieces owned by each character.
    int xpFoodCount = 0;
    std::vector<engine::Color> foodColorPool;
    std::vector<engine::WeakRef<engine::GameObject>> foods, hearts, randomItem, fireCountAdd, invincible;
    /// Score of each food type, index = type.
    std::vector<int> foodScores;
    /// Whose arena bounds the objects are placed in (the scene's match controller when empty).
    engine::WeakRef<GameManager> gameManager;

    /// Periods of the two randomly timed checks, drawn at the last match start (0 before).
    int checkEffectPeriod = 0;
    int checkRandomItemPeriod = 0;

    /// At every match start: the first time creates everything; always re-schedules the refills.
    void Initialize();
    void SpawnFoods();
    void InitRandomItems();
    void CheckFoods();
    void CheckHearts();
    void CheckEffect();
    void CheckRandomItem();

    /// Uniform in the current arena bounds, kept the settings' edge margin inside them.
    glm::vec3 RandomArenaPoint() const;
    /// What a hit that does not kill earns: the last food score (0 without food types).
    int LastFoodScore() override;
    const FoodSettings& settings() const { return settings_; }

    /// Answers the match's food-score question and fills the field at every match start.
    void Listen(GameContext& context);

  private:
    GameManager* Arena() const;
    /// `count` copies of `builder` at random arena points under the farm, appended to `into`.
    void SpawnAtRandom(const engine::Template& builder, int count,
                       std::vector<engine::WeakRef<engine::GameObject>>& into);
    void SpawnXpFoods();
    /// Moves every inactive object of `list` to a random arena point and switches it on.
    void Refill(const std::vector<engine::WeakRef<engine::GameObject>>& list);
    void Schedule(const char* name, const RefillSettings& timing, int period, void (FarmManager::*check)());

    FoodSettings settings_;
};
