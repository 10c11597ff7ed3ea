// PlayerController: taking hits, dying and coming back.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/FarmManager.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "match/PlayerController.h"
#include "match/XpFood.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "weapons/BaseWeapon.h"

#include <cmath>

namespace {

constexpr float kRespawnDelay = 1.5f;
constexpr float kHitShieldSeconds = 2.0f;
// Whole-number push of a dropped piece of experience food: [min, max).
constexpr int kDropPushMin = 10;
constexpr int kDropPushMax = 35;

int Share(int score, double rate) {
    return MatchRules::RoundHalfEven(score * rate);
}

}  // namespace

bool PlayerController::IsOpponent(const PlayerController& other) const {
    GameManager* gm = GameManager::instance();
    if (&other == this)
        return false;
    if (!gm)
        return true;
    switch (gm->currentGameMode) {
        case GameManager::GameMode::Teams:
            return other.currentTeamModeColor != currentTeamModeColor;
        case GameManager::GameMode::Tag:
            return other.currentTagModeColor != currentTagModeColor;
        default:
            return true;
    }
}

void PlayerController::TakingDamage(PlayerController* otherPlayer, int atk) {
    GameContext& context = Context();
    if (!otherPlayer) {
        // Leaving the match: shields do not protect against it.
        FallXpFoods(Share(_curScore, FarmManager::FallExpRate));
        murdererName.clear();
        OnDeath(true);
        context.events.death.Raise(DeathEvent{*this, true});
        return;
    }
    if (isHaveShield || isInvincible)
        return;
    SetCurrentHealth(_currentHealth - atk);
    CheckHealth();
    if (engine::GameObject* dizzy = parts.fxDizzy.Get()) {
        dizzy->SetActive(false);
        dizzy->SetActive(true);
    }
    if (_currentHealth > 0) {
        otherPlayer->EatFood(context.services.foodScores->LastFoodScore());
        OpenShieldOn(kHitShieldSeconds);
        context.events.damaged.Raise(DamageEvent{*this, *otherPlayer});
        return;
    }
    PlayerController& killer = *otherPlayer;
    ++killer.killCounter;
    killer.SetContinuKillCount(killer.ContinuKillCount() + 1);
    const bool humanKiller = killer.playerType == PlayerType::Player;
    if (humanKiller) {
        Zanth::UserData::Instance().AddTotalKill(1);
        context.services.platform->Haptic("medium");
    }
    if (killer.killCounter % 2 == 0)
        killer.IncreaseHealth();
    killer.EatFood(Share(_curScore, FarmManager::KillGetExpRate));
    FallXpFoods(Share(_curScore, FarmManager::FallExpRate));
    if (GameManager* gm = GameManager::instance(); gm && gm->currentGameMode == GameManager::GameMode::Tag) {
        temporaryTagModeColor = killer.currentTagModeColor;
    }
    murdererName = killer.name;
    OnDeath(false);
    // The interface shows the human's kills; the task ladders count them.
    context.events.kill.Raise(KillEvent{killer, *this});
    context.events.death.Raise(DeathEvent{*this, false});
}

void PlayerController::FallXpFoods(int mScore) {
    const int count = settings_.fallingXpFoodCount;
    if (mScore < 0 || count <= 0)
        return;
    std::vector<XpFood*> pool;
    for (const auto& ref : myXpFoods) {
        engine::GameObject* o = ref.Get();
        if (XpFood* piece = o ? o->GetComponent<XpFood>() : nullptr)
            pool.push_back(piece);
    }
    if (pool.empty())
        return;
    const int value = mScore / count;
    // Pieces lying unused first, in pool order; then any, at random.
    std::vector<XpFood*> picked;
    for (XpFood* piece : pool) {
        if (static_cast<int>(picked.size()) == count)
            break;
        if (!piece->gameObject().activeSelf())
            picked.push_back(piece);
    }
    while (static_cast<int>(picked.size()) < count)
        picked.push_back(
            pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))]);
    const glm::vec3 here = transform().position();
    for (XpFood* piece : picked) {
        engine::GameObject& o = piece->gameObject();
        o.SetActive(false);
        if (engine::Collider2D* c = piece->thisCollider.Get())
            c->SetEnabled(false);
        o.SetActive(true);  // the piece turns its collider back on after its delay
        piece->xpValue = value;
        o.transform().SetPosition(here);
        const float strength = static_cast<float>(engine::Random::Range(kDropPushMin, kDropPushMax));
        const float angle = glm::radians(static_cast<float>(engine::Random::Range(0, 360)));
        if (engine::Rigidbody2D* body = piece->rb.Get()) {
            // A piece taken back from the field starts its push from rest.
            body->SetVelocity(glm::vec2(0.0f));
            body->AddForce(glm::vec2(std::cos(angle), std::sin(angle)) * strength,
                           engine::ForceMode2D::Impulse);
        }
    }
}

void PlayerController::OnDeath(bool Eixt) {
    isDeath = true;
    if (auto* col = gameObject().GetComponent<engine::Collider2D>())
        col->SetEnabled(false);
    currentMovementSpeed = 0.0f;
    CancelInvoke("SetInvincibleOff");
    if (playerType == PlayerType::Player) {
        if (GameManager* gm = GameManager::instance())
            gm->PlaySound("BeKill");
    }
    DeathKnives();
    StartRoutine(DeathAnimation(Eixt));
}

void PlayerController::DeathKnives() {
    engine::GameObject* hand = handTransform();
    for (auto& ref : weapons_) {
        BaseWeapon* w = ref.Get();
        if (!w)
            continue;
        if (hand)
            w->gameObject().SetParent(hand, false);
        w->gameObject().SetActive(false);
    }
}

engine::Routine PlayerController::ScaleColorAnimation() {
    // The body swells to 1.5 times its size at death over about 1.33 s.
    engine::GameObject* body = parts.character.Get();
    const glm::vec3 target = (body ? body->transform().localScale() : glm::vec3(1.0f)) * 1.5f;
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + 0.75f * engine::Time::DeltaTime());
        if (body)
            body->transform().SetLocalScale(glm::mix(body->transform().localScale(), target, t));
        co_await engine::NextFrame{};
    }
    deathScaleDone_ = true;
}

engine::Routine PlayerController::DeathAnimation(bool isExit) {
    if (engine::GameObject* hand = handTransform())
        hand->SetActive(false);
    deathScaleDone_ = false;
    StartRoutine(ScaleColorAnimation());
    while (!deathScaleDone_)
        co_await engine::WaitSeconds{0.05f};
    GameManager* gm = GameManager::instance();
    gameObject().SetActive(false);
    if (!isExit) {
        Invoke("AiSpawnAgain", kRespawnDelay, [this] { AiSpawnAgain(); });
    } else if (playerType == PlayerType::Player && gm) {
        Context().events.leaveFinished.Raise();
        gm->EndGame(_curScore, killCounter, timeAlive, murdererName);
    }
    if (gm && gm->currentGameMode == GameManager::GameMode::FFA)
        gm->CheckPlayersCountOnDeath();
}

void PlayerController::AiSpawnAgain() {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->currentGameState() == GameManager::GameState::Menu)
        return;
    gameObject().SetActive(true);
    Initialize(false, true);
}
