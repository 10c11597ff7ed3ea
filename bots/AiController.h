#pragma once
// AiController: the bot side of a character. Two repeating timers sense the surroundings (what to
// follow, whether the target still matters); the current behaviour state (patrol, attack, avoiding)
// is stepped every frame and acts only through the character: move, throw, turn-only and boost.

#include "bots/AiDecision.h"
#include "bots/AttackState.h"
#include "bots/AvoidingState.h"
#include "bots/BotSettings.h"
#include "bots/PatrolState.h"
#include "engine/core/Object.h"
#include "match/AniAttributes.h"
#include "match/BotBrain.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine
class GameManager;

class AiController : public BotBrain {
  public:
    explicit AiController(BotSettings settings = {});
    ~AiController() override;

    void Initialize() override;
    void UpdateState() override;
    void ChangePositionFirst() override;
    /// Stops both sensing timers.
    void OnDeath();

    bool GetAttackDesire() const;
    void GetClosestObject();
    void CheckFollowGO();
    /// Patrols for 2 s with the first attack test of the sensing step skipped.
    void ChangeCornerState();
    static float GetDistance(const glm::vec2& a, const glm::vec2& b);

    // What the states use.
    PlayerController* Player() const { return player.Get(); }
    GameManager* Manager() const;
    glm::vec2 Position() const;
    /// The followed object, when it is still there and active.
    engine::GameObject* Target() const;
    /// The followed enemy, when the target is an enemy's hand.
    PlayerController* TargetPlayer() const { return followPlayer.Get(); }
    bool TargetIsPlayer() const { return followPlayer.Get() != nullptr; }
    /// The bot's own throw is under way.
    bool Throwing() const;
    void SetState(IAiState& next);
    void Follow(engine::GameObject* target, PlayerController* enemy = nullptr);

    IAiState* currentState = nullptr;
    std::unique_ptr<PatrolState> patrolState;
    std::unique_ptr<AttackState> attackState;
    std::unique_ptr<AvoidingState> avoidingState;
    std::shared_ptr<const AniAttributes> attributes;
    BotSettings settings;
    float attackDistance = 1.2f;
    int avoidingDistance = 12;
    glm::vec3 moveVector{0.0f};
    engine::WeakRef<engine::GameObject> followGO;
    engine::WeakRef<PlayerController> followPlayer;
    bool isCorner = false;
    /// The current state's name, for a reader of logs and tests.
    const char* stateName = "Patrol";
    /// Sensing passes run so far (a bot senses once per interval, however often it respawned).
    int sensePasses = 0;

    /// The food layers this bot looks for now: by its hearts and level.
    std::uint32_t FoodMask() const;

    struct SenseBuffers {
        std::vector<engine::Collider2D*> foods, bodies, knives;
        std::vector<engine::GameObject*> foodList, weaponList, enemyBodies;
        std::vector<PlayerController*> enemyList;
        std::vector<glm::vec2> foodPlaces, weaponPlaces, enemyPlaces;
    };
    SenseBuffers sense_;
};
