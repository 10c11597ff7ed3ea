// PlayerController: taking hits, dying and coming back.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "match/GameManager.h"
#include "match/MatchServices.h"
#include "match/PlayerController.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "weapons/BaseWeapon.h"

#include <cmath>

namespace {

constexpr float kFallExpRate = 0.15f;
constexpr float kKillGetExpRate = 0.25f;
constexpr float kRespawnDelay = 1.5f;
constexpr float kHitShieldSeconds = 2.0f;

// Halves go to the even neighbour, as the match rules round.
int RoundEven(double x) {
    return static_cast<int>(std::nearbyint(x));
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
    MatchServices& services = MatchServices::Get();
    if (!otherPlayer) {
        // Leaving the match: shields do not protect against it.
        FallXpFoods(RoundEven(_curScore * static_cast<double>(kFallExpRate)));
        murdererName.clear();
        OnDeath(true);
        return;
    }
    if (isHaveShield || isInvincible)
        return;
    SetCurrentHealth(_currentHealth - atk);
    CheckHealth();
    if (engine::GameObject* dizzy = gameObject().Find("fxDizzy")) {
        dizzy->SetActive(false);
        dizzy->SetActive(true);
    }
    if (_currentHealth > 0) {
        const auto& lastFood = services.progress.lastFoodScore;
        if (lastFood)
            otherPlayer->EatFood(lastFood());
        OpenShieldOn(kHitShieldSeconds);
        if (playerType == PlayerType::Player)
            CallHook(services.hud.damaged);
        return;
    }
    PlayerController& killer = *otherPlayer;
    ++killer.killCounter;
    killer.SetContinuKillCount(killer.ContinuKillCount() + 1);
    const bool humanKiller = killer.playerType == PlayerType::Player;
    if (humanKiller) {
        Zanth::UserData::Instance().AddTotalKill(1);
        CallHook(services.services.haptic, std::string("medium"));
    }
    if (killer.killCounter % 2 == 0)
        killer.IncreaseHealth();
    if (humanKiller)
        CallHook(services.hud.showKill, name);
    killer.EatFood(RoundEven(_curScore * static_cast<double>(kKillGetExpRate)));
    FallXpFoods(RoundEven(_curScore * static_cast<double>(kFallExpRate)));
    if (GameManager* gm = GameManager::instance(); gm && gm->currentGameMode == GameManager::GameMode::Tag) {
        temporaryTagModeColor = killer.currentTagModeColor;
    }
    murdererName = killer.name;
    OnDeath(false);
}

void PlayerController::FallXpFoods(int mScore) {
    if (mScore < 0 || myXpFoods.empty())
        return;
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
    engine::GameObject* body = gameObject().Find("character");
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
        CallHook(MatchServices::Get().hud.pauseUsable);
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
