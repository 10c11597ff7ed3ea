/*
 * Stocks the arena on the match-start event: Listen subscribes Initialize, which creates the
 * objects on its first run and restarts four repeating checks on every run. Each kind has its own
 * list of weak references, and an object's active flag is its whole state here: inactive means
 * taken, and Refill moves such an object and switches it on. Experience food is the exception. It
 * goes into the characters' own lists, so the checks never touch it.
 */
#include "match/FarmManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "match/Food.h"
#include "match/GameManager.h"
#include "match/XpFood.h"

#include <algorithm>

namespace {

// The reference is weak, so it empties when the first farm is destroyed, and the next farm
// constructed after that takes its place.
engine::WeakRef<FarmManager>& FarmFirstInstance() {
    static engine::WeakRef<FarmManager> first;
    return first;
}

/// The period of a check for this match: fixed, or a whole number drawn from its range.
int DrawPeriod(const RefillSettings& timing) {
    // Swapped bounds are put in order. The upper end of the integer Range is exclusive, hence the
    // + 1: bounds 5 and 8 draw 5, 6, 7 or 8.
    const int low = std::min(timing.periodMin, timing.periodMax);
    const int high = std::max(timing.periodMin, timing.periodMax);
    return low < high ? engine::Random::Range(low, high + 1) : low;
}

}  // namespace

// Negative counts become 0. Spawning reads the public copies made here, so they can be adjusted
// until the first match start, while delays, periods and the edge margin are read from settings_.
FarmManager::FarmManager(FoodSettings settings) : settings_(std::move(settings)) {
    if (!FarmFirstInstance())
        FarmFirstInstance() = this;
    const FoodSettings& s = settings_;
    foodCount = std::max(0, s.foodCount);
    heartCount = std::max(0, s.heartCount);
    randomItemCount = std::max(0, s.randomItemCount);
    fireCountAddCount = std::max(0, s.fireCountAddCount);
    invincibleCount = std::max(0, s.invincibleCount);
    xpFoodCount = std::max(0, s.xpFoodCount);
    foodScores = s.foodScores;
    foodColorPool = s.foodColorPool;
}

FarmManager* FarmManager::instance() {
    return FarmFirstInstance().Get();
}

// Only the first farm registers. A second one neither replaces the score service nor stocks the
// arena again.
void FarmManager::Listen(GameContext& context) {
    if (instance() != this)
        return;
    context.services.foodScores.Set(*this, this);
    context.events.matchStart.Subscribe(*this, [this](const MatchStartEvent&) { Initialize(); });
}

// The manager set on this farm goes before the global one. The result may be null, and callers
// must test it.
GameManager* FarmManager::Arena() const {
    GameManager* gm = gameManager.Get();
    return gm ? gm : GameManager::instance();
}

// Reads the bounds at each call, so a change of the arena affects the next placement but not
// objects already lying there. Without an arena the point is the origin.
glm::vec3 FarmManager::RandomArenaPoint() const {
    const GameManager* gm = Arena();
    if (!gm)
        return glm::vec3(0.0f);
    // Within the margin of each bound, as long as the arena is wide enough to leave room.
    auto inside = [this](glm::vec2 range) {
        // The margin is at most half the width: in a range of -1 to 1 a margin of 3 becomes 1, and
        // both ends meet at 0. The inner max keeps the upper limit from going below 0, which
        // std::clamp requires.
        const float margin =
            std::clamp(settings_.edgeMargin, 0.0f, std::max(0.0f, (range.y - range.x) / 2.0f));
        return glm::vec2(range.x + margin, range.y - margin);
    };
    const glm::vec2 rx = inside(gm->areaRangeX);
    const glm::vec2 ry = inside(gm->areaRangeY);
    const float x = engine::Random::Range(rx.x, rx.y);
    const float y = engine::Random::Range(ry.x, ry.y);
    return {x, y, 0.0f};
}

int FarmManager::LastFoodScore() {
    return foodScores.empty() ? 0 : foodScores.back();
}

void FarmManager::Initialize() {
    if (!isFoodsSpawned) {
        SpawnFoods();
        Invoke("InitRandomItems", settings_.randomItemsDelay, [this] { InitRandomItems(); });
    }
    // InitRandomItems is left out on purpose: it is invoked only once, so cancelling it during its
    // delay would leave the field without random items for good.
    for (const char* name : {"CheckFoods", "CheckHearts", "CheckEffect", "CheckRandomItem"})
        CancelInvoke(name);
    checkEffectPeriod = DrawPeriod(settings_.checkEffect);
    checkRandomItemPeriod = DrawPeriod(settings_.checkRandomItem);
    // The names must match those cancelled above, or the next match start would leave the old
    // timer running beside the new one.
    Schedule("CheckFoods", settings_.checkFoods, DrawPeriod(settings_.checkFoods), &FarmManager::CheckFoods);
    Schedule("CheckHearts", settings_.checkHearts, DrawPeriod(settings_.checkHearts),
             &FarmManager::CheckHearts);
    Schedule("CheckEffect", settings_.checkEffect, checkEffectPeriod, &FarmManager::CheckEffect);
    Schedule("CheckRandomItem", settings_.checkRandomItem, checkRandomItemPeriod,
             &FarmManager::CheckRandomItem);
}

// The first check runs after `timing.delay`, where a negative delay counts as 0, and then every
// `period` seconds. The period comes in already drawn, so `timing` supplies only the delay.
void FarmManager::Schedule(const char* name, const RefillSettings& timing, int period,
                           void (FarmManager::*check)()) {
    if (period < 1) {
        // A zero period would refill every frame.
        engine::Log::Warning("food field: the period of {} is {} s; using 1 s", name, period);
        period = 1;
    }
    InvokeRepeating(name, std::max(0.0f, timing.delay), static_cast<float>(period),
                    [this, check] { (this->*check)(); });
}

void FarmManager::SpawnAtRandom(const engine::Template& builder, int count,
                                std::vector<engine::WeakRef<engine::GameObject>>& into) {
    if (!builder)
        return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = scene().Instantiate(builder, &gameObject());
        o.transform().SetPosition(RandomArenaPoint());
        o.SetActive(true);
        into.emplace_back(&o);
    }
}

// Has no guard of its own: a second call would add a second stock, so Initialize tests
// isFoodsSpawned first. A kind without a template is left out.
void FarmManager::SpawnFoods() {
    SpawnAtRandom(invincibleTemplate, invincibleCount, invincible);
    SpawnAtRandom(fireCountAddTemplate, fireCountAddCount, fireCountAdd);
    SpawnAtRandom(heartTemplate, heartCount, hearts);
    if (foodTemplate) {
        for (int i = 0; i < foodCount; ++i) {
            engine::GameObject& o = scene().Instantiate(foodTemplate, &gameObject());
            o.SetName("Food");
            o.transform().SetPosition(RandomArenaPoint());
            o.SetActive(true);
            const Food* food = o.GetComponent<Food>();
            engine::SpriteRenderer* image = food ? food->spriteRenderer.Get() : nullptr;
            // With an empty colour pool the pellet keeps the colour of its template.
            if (image && !foodColorPool.empty()) {
                const int pick = engine::Random::Range(0, static_cast<int>(foodColorPool.size()));
                image->color = foodColorPool[static_cast<std::size_t>(pick)];
            }
            foods.emplace_back(&o);
        }
    }
    SpawnXpFoods();
    isFoodsSpawned = true;
}

// Serves the characters in the roster at this moment: 8 characters with an xpFoodCount of 6 get 48
// pieces. One that joins later gets none here, so the roster must be filled before the first match
// start.
void FarmManager::SpawnXpFoods() {
    const GameManager* gm = Arena();
    if (!gm || !xpFoodTemplate)
        return;
    for (PlayerController* character : gm->Roster()) {
        for (int i = 0; i < xpFoodCount; ++i) {
            engine::GameObject& o = scene().Instantiate(xpFoodTemplate, &gameObject());
            o.SetName("XpFood");
            o.transform().SetPosition(glm::vec3(0.0f));
            const XpFood* piece = o.GetComponent<XpFood>();
            engine::SpriteRenderer* image = piece ? piece->spriteRenderer.Get() : nullptr;
            const float turn = static_cast<float>(engine::Random::Range(0, 360));
            // Turns the picture's own transform by a whole number of degrees, 0 to 359, so the
            // pieces do not look alike.
            if (image)
                image->transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
            character->myXpFoods.emplace_back(&o);
            o.SetActive(false);
        }
    }
}

void FarmManager::InitRandomItems() {
    SpawnAtRandom(randomItemTemplate, randomItemCount, randomItem);
}

// Destroyed objects are skipped and not replaced, so destroying one shrinks the stock for good.
// The wait depends on the timer: an object taken just before a check is back almost at once, one
// taken just after it waits nearly a full period.
void FarmManager::Refill(const std::vector<engine::WeakRef<engine::GameObject>>& list) {
    for (const auto& ref : list) {
        engine::GameObject* o = ref.Get();
        if (!o || o->activeSelf())
            continue;
        // Moved while still inactive, so it does not appear for a moment at the place where it was
        // taken.
        o->transform().SetPosition(RandomArenaPoint());
        o->SetActive(true);
    }
}

void FarmManager::CheckFoods() {
    Refill(foods);
}

void FarmManager::CheckHearts() {
    Refill(hearts);
}

// Both kinds share one timer, so they come back together.
void FarmManager::CheckEffect() {
    Refill(fireCountAdd);
    Refill(invincible);
}

void FarmManager::CheckRandomItem() {
    Refill(randomItem);
}
