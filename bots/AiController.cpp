/*
 * Runs a bot's sensing, target checks and state switches. A sensing pass collects overlaps into
 * sense_, filters them into food, flying weapons and enemies, passes one candidate of each to
 * DecideAi, then stores the chosen target before asking the current state to switch. CheckFollowGO
 * runs on its own timer and drops targets that no longer matter, using the same followGO and
 * followPlayer pair. Initialize has to come first, since it builds the states, loads the
 * attributes and starts both timers.
 */
#include "bots/AiController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "match/AniAttributesManager.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "shell/Singleton.h"
#include "weapons/BaseWeapon.h"

#include <algorithm>
#include <vector>

namespace {
// Timers are started and cancelled by these names, so both calls must use the same constant.
constexpr const char* kSenseTimer = "GetClosestObject";
constexpr const char* kCheckTimer = "CheckFollowGO";
constexpr const char* kCornerTimer = "ClearCorner";
// Spreads the timer periods so that bots sharing the same attributes do not all sense in step. The
// configured intervals must be larger than this for the drawn period to stay positive.
constexpr float kIntervalSpread = 0.03f;
constexpr float kCornerSeconds = 2.0f;
// Fewer characters alive than this and a bot always wants to fight.
constexpr int kAlwaysAttackBelow = 4;
constexpr float kKnifeStopScale = 0.18f;

glm::vec2 Planar(const engine::GameObject& o) {
    const glm::vec3 p = o.transform().position();
    return {p.x, p.y};
}

// Fills `out` in the order of `objects`, so an index picked among the places is also valid in the
// object list. The result is `out` itself and lasts only until that buffer is refilled.
const std::vector<glm::vec2>& Places(const std::vector<engine::GameObject*>& objects,
                                     std::vector<glm::vec2>& out) {
    out.clear();
    for (const engine::GameObject* o : objects)
        out.push_back(Planar(*o));
    return out;
}
}  // namespace

// Both distances read the member `settings`, not the moved-from parameter, so `settings` must stay
// declared before them in the class.
AiController::AiController(BotSettings s)
    : settings(std::move(s)),
      attackDistance(settings.attackDistance),
      avoidingDistance(settings.avoidingDistance) {
    // Room for a crowded arena from the start, so sensing does not grow its lists during a match.
    constexpr std::size_t kRoom = 64;
    SenseBuffers& b = sense_;
    for (auto* list : {&b.foods, &b.bodies, &b.knives})
        list->reserve(kRoom);
    for (auto* list : {&b.foodList, &b.weaponList, &b.enemyBodies})
        list->reserve(kRoom);
    b.enemyList.reserve(kRoom);
    for (auto* list : {&b.foodPlaces, &b.weaponPlaces, &b.enemyPlaces})
        list->reserve(kRoom);
}

AiController::~AiController() = default;

GameManager* AiController::Manager() const {
    return GameManager::instance();
}

glm::vec2 AiController::Position() const {
    return Planar(gameObject());
}

// The result is squared, which is enough for comparing and saves a root: (0,0) to (3,4) gives 25,
// not 5.
float AiController::GetDistance(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d);
}

// Food and weapons are followed without a followPlayer, so only an enemy target reaches the death
// test, and TargetIsPlayer guards the dereference there.
engine::GameObject* AiController::Target() const {
    engine::GameObject* t = followGO.Get();
    if (!t || !t->activeInHierarchy())
        return nullptr;
    // A dead enemy's hand is no target, even before its body is switched off.
    if (followGO.Get() && TargetIsPlayer() && followPlayer.Get()->isDeath)
        return nullptr;
    return t;
}

bool AiController::Throwing() const {
    const PlayerController* p = player.Get();
    return p && p->isFire;
}

// States are told apart by address, and whatever is neither patrol nor attack is named Avoiding.
// The pointer does not own the state, so `next` should be one of the three kept by this
// controller.
void AiController::SetState(IAiState& next) {
    currentState = &next;
    if (&next == patrolState.get()) {
        stateName = "Patrol";
    } else if (&next == attackState.get()) {
        stateName = "Attack";
    } else {
        stateName = "Avoiding";
    }
}

// Both references change together. Leaving out the enemy clears the old one; otherwise food would
// be judged by the death or throw of an enemy followed earlier.
void AiController::Follow(engine::GameObject* target, PlayerController* enemy) {
    followGO = target;
    followPlayer = enemy;
}

void AiController::Initialize() {
    // The states are built once and reused on later spawns, so pointers to them stay valid across
    // respawns.
    if (!patrolState || !attackState || !avoidingState) {
        patrolState = std::make_unique<PatrolState>(*this);
        attackState = std::make_unique<AttackState>(*this);
        avoidingState = std::make_unique<AvoidingState>(*this);
    }
    // Read again on each spawn, so a changed diffIdx takes effect here. It must be set before this
    // call, because the attributes are dereferenced below.
    attributes = Singleton<AniAttributesManager>::Instance().GetAtbByDiffIdx(diffIdx);
    patrolState->ChangePosition();
    SetState(*patrolState);
    Follow(nullptr);
    // Every spawn calls this: the previous pair of timers goes first, so a bot never senses twice.
    OnDeath();
    // Drawn once per spawn and used as both first delay and period: an interval of 0.5 gives a
    // fixed value between 0.47 and 0.53.
    const float sense = engine::Random::Range(attributes->CheckClosestObjectIntervals - kIntervalSpread,
                                              attributes->CheckClosestObjectIntervals + kIntervalSpread);
    const float check = engine::Random::Range(attributes->CheckFollowGOIntervals - kIntervalSpread,
                                              attributes->CheckFollowGOIntervals + kIntervalSpread);
    InvokeRepeating(kSenseTimer, sense, sense, [this] { GetClosestObject(); });
    InvokeRepeating(kCheckTimer, check, check, [this] { CheckFollowGO(); });
}

// Only the timers stop here; the target and the state stay as they were until Initialize resets
// them.
void AiController::OnDeath() {
    CancelInvoke(kSenseTimer);
    CancelInvoke(kCheckTimer);
}

void AiController::UpdateState() {
    // A switched-off brain leaves its bot standing (its timers still fire, so each step checks).
    if (currentState && enabled())
        currentState->UpdateState();
}

// The patrolState test matters before Initialize: both pointers are null then and would compare
// equal. In other states the request is dropped.
void AiController::ChangePositionFirst() {
    if (patrolState && currentState == patrolState.get())
        patrolState->ChangePositionFirst();
}

// Each call draws anew, so two calls in one sensing pass can disagree. With 3 characters alive the
// answer is yes without a draw; with 4 it depends on AttackDesire.
bool AiController::GetAttackDesire() const {
    const GameManager* gm = Manager();
    if (gm && gm->aliveCount < kAlwaysAttackBelow)
        return true;
    const float desire = attributes ? attributes->AttackDesire : AniAttributes{}.AttackDesire;
    return engine::Random::value() < desire;
}

std::uint32_t AiController::FoodMask() const {
    const PlayerController* p = player.Get();
    std::size_t entry = 0;
    // Being down to one health outranks a low level, so a level 2 bot with one health uses entry
    // 2.
    if (p && p->currentHealth() == 1) {
        entry = 2;
    } else if (p && p->curLevel() <= 3) {
        entry = 1;
    }
    // Clamps to the last entry when fewer are configured: with two entries, 2 becomes 1. At least
    // one entry must exist.
    return BotSettings::Mask(settings.xpFoodLayers[std::min(entry, settings.xpFoodLayers.size() - 1)]);
}

void AiController::GetClosestObject() {
    PlayerController* self = player.Get();
    GameManager* gm = Manager();
    // Counted before the checks below, so it counts timer firings, including those of a dead or
    // disabled bot.
    ++sensePasses;
    if (!enabled() || !self || !gm || !attributes || currentState == avoidingState.get())
        return;
    // A dead or switched-off bot senses nothing until its next spawn.
    if (self->isDeath || !gameObject().activeInHierarchy())
        return;
    const glm::vec2 at = Position();
    // Every list below is a kept buffer: a sensing pass allocates nothing once they have grown.
    SenseBuffers& b = sense_;
    const auto& foods = b.foods;
    const auto& bodies = b.bodies;
    const auto& knives = b.knives;
    engine::Physics2D::OverlapCircleNonAlloc(at, attributes->CheckFoodRadius, b.foods, FoodMask());
    engine::Physics2D::OverlapCircleNonAlloc(at, attributes->CheckPlayerRadius, b.bodies,
                                             BotSettings::Mask(settings.playerLayers));
    engine::Physics2D::OverlapCircleNonAlloc(at, attributes->CheckKnifeRadius, b.knives,
                                             BotSettings::Mask(settings.knifeLayers));

    std::vector<engine::GameObject*>& foodList = b.foodList;
    foodList.clear();
    for (engine::Collider2D* c : foods) {
        if (c->enabled() && c->gameObject().activeInHierarchy())
            foodList.push_back(&c->gameObject());
    }
    std::vector<engine::GameObject*>& weaponList = b.weaponList;
    weaponList.clear();
    const engine::GameObject* container = gm->knivesParent.Get();
    for (engine::Collider2D* c : knives) {
        if (!c->enabled())
            continue;
        // The collider sits on the weapon or on one of its children.
        auto* weapon = c->gameObject().GetComponentInParent<BaseWeapon>();
        if (!weapon)
            continue;
        engine::GameObject* w = &weapon->gameObject();
        const auto& own = self->weapons();
        // Without this identity test the bot's own weapon in flight would count as a threat to
        // flee from.
        const bool mine =
            std::any_of(own.begin(), own.end(), [&](const auto& ref) { return ref.Get() == weapon; });
        // Only a weapon in flight hangs directly under the knives container.
        if (mine || !container || w->parent() != container)
            continue;
        weaponList.push_back(w);
    }
    std::vector<PlayerController*>& enemyList = b.enemyList;
    enemyList.clear();
    for (engine::Collider2D* c : bodies) {
        engine::GameObject* owner = &c->gameObject();
        // The query also finds the bot's own colliders, on itself or on a direct child.
        if (owner == &gameObject() || owner->parent() == &gameObject())
            continue;
        for (const auto& ref : gm->playerList) {
            PlayerController* other = ref.Get();
            if (!other || other == self)
                continue;
            // A body belongs to a player when its collider sits on the character or one level
            // below it; deeper colliders match nobody.
            if (&other->gameObject() != owner && &other->gameObject() != owner->parent())
                continue;
            // Outside Teams and Tag everyone else is an enemy; in those modes a matching colour
            // rules the player out.
            bool keep = true;
            if (gm->currentGameMode == GameMode::Teams)
                keep = other->currentTeamModeColor != self->currentTeamModeColor;
            if (gm->currentGameMode == GameMode::Tag)
                keep = other->currentTagModeColor != self->currentTagModeColor;
            if (keep && !other->isDeath)
                enemyList.push_back(other);
        }
    }

    std::vector<engine::GameObject*>& enemyBodies = b.enemyBodies;
    enemyBodies.clear();
    for (PlayerController* e : enemyList)
        enemyBodies.push_back(&e->gameObject());
    // The places keep the order of their lists, so the picked indices apply directly to weaponList
    // and enemyList.
    const AiFirstPicks picks =
        PickFirst(Places(weaponList, b.weaponPlaces), Places(enemyBodies, b.enemyPlaces), at);
    const std::vector<glm::vec2>& foodPlaces = Places(foodList, b.foodPlaces);
    // NearestOf returns 0 for an empty list as well, so emptiness must be tested before indexing.
    engine::GameObject* food = foodList.empty() ? nullptr : foodList[NearestOf(foodPlaces, at)];
    PlayerController* enemy = enemyList.empty() ? nullptr : enemyList[picks.enemy];
    engine::GameObject* weapon = weaponList.empty() ? nullptr : weaponList[picks.weapon];

    AiSurroundings s;
    s.weapon = weapon != nullptr;
    s.food = food != nullptr;
    s.enemy = enemy != nullptr;
    // A missing candidate reports distance 0, which DecideAi's weapon rule does not accept as a
    // real distance.
    s.dk = weapon ? GetDistance(at, Planar(*weapon)) : 0.0f;
    s.dp = enemy ? GetDistance(at, Planar(enemy->gameObject())) : 0.0f;
    s.df = food ? GetDistance(at, Planar(*food)) : 0.0f;
    s.corner = isCorner;
    s.throwing = Throwing();
    const AiDecision d = DecideAi(s, [this] { return GetAttackDesire(); });

    // Aims at the enemy's hand, or at the character itself when it has no hand object.
    engine::GameObject* hand =
        enemy ? (enemy->handTransform() ? enemy->handTransform() : &enemy->gameObject()) : nullptr;
    // The target is stored before the state switch, so a state that reads it while switching sees
    // the new one.
    switch (d.target) {
        case AiTarget::Weapon:
            Follow(weapon);
            break;
        case AiTarget::Food:
            Follow(food);
            break;
        case AiTarget::Enemy:
            Follow(hand, enemy);
            break;
        case AiTarget::None:
            Follow(nullptr);
            break;
    }
    switch (d.state) {
        case AiStateKind::Patrol:
            currentState->ToPatrolState();
            break;
        case AiStateKind::Attack:
            currentState->ToAttackState();
            break;
        case AiStateKind::Avoiding:
            currentState->ToAvoidingState();
            break;
    }
}

// Only attack and avoiding are re-checked here; a patrolling bot with a target is left alone.
void AiController::CheckFollowGO() {
    PlayerController* self = player.Get();
    if (!enabled() || !self || !currentState)
        return;
    if (!followGO.Get()) {
        // Sensing never ends a flight, so a target that is gone must, or the bot would flee forever.
        if (currentState == avoidingState.get())
            currentState->ToPatrolState();
        return;
    }
    if (currentState == attackState.get()) {
        engine::GameObject* target = Target();
        // Covers a target that is inactive or dead, and food the bot is already eating, so the
        // next sensing pass can choose afresh.
        if (!target || target == self->eatingFoodTarget.Get()) {
            Follow(nullptr);
            currentState->ToPatrolState();
            return;
        }
        PlayerController* enemy = followPlayer.Get();
        if (!enemy)
            return;
        // The enemy's throw is tested first, so patrol wins when both are throwing. After its own
        // throw the bot backs off, unless it is cornered.
        if (enemy->isFire) {
            currentState->ToPatrolState();
        } else if (self->isFire) {
            if (isCorner) {
                currentState->ToPatrolState();
            } else {
                currentState->ToAvoidingState();
            }
        }
        return;
    }
    if (currentState == avoidingState.get()) {
        // Squared distance scaled by 0.01: with avoidingDistance 12, fleeing an enemy ends at 1200
        // squared, about 34.6 units, and fleeing a knife at 0.18 * 12 = 2.16, so 216 squared,
        // about 14.7 units.
        const float d = GetDistance(Position(), Planar(*followGO.Get())) * 0.01f;
        const auto scale = static_cast<float>(avoidingDistance);
        if (followGO.Get()->CompareTag("Knife")) {
            if (d >= kKnifeStopScale * scale)
                currentState->ToPatrolState();
        } else if (self->isFire) {
            if (d >= scale)
                currentState->ToPatrolState();
        } else {
            // The bot's throw is over, so it turns back on the target it still follows, whatever
            // the distance.
            currentState->ToAttackState();
        }
    }
}

void AiController::ChangeCornerState() {
    isCorner = true;
    if (currentState)
        currentState->ToPatrolState();
    // Restarts the countdown: cornered at 0 s and again at 1.5 s, the flag clears at 3.5 s.
    // Without the cancel, the first timer could clear it at 2 s.
    CancelInvoke(kCornerTimer);
    Invoke(kCornerTimer, kCornerSeconds, [this] { isCorner = false; });
}
