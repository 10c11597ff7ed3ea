/*
 * Sets a character up for each life and updates it while it lives. Initialize runs the reset steps
 * in a fixed order, for menu use, a fresh match or a respawn, and the steps pass values on through
 * members such as isChangeMode, isFire and countryCode. UpdateMe then counts the human's time
 * alive, or runs a bot's brain and turns its aim. Services and events are reached through Context,
 * which also works without a GameManager.
 */
#include "match/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/AttributesManager.h"
#include "match/BotBrain.h"
#include "match/GameManager.h"
#include "match/SkinCtrl.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "shell/UtilsMethod.h"
#include "weapons/PlaySkillManager.h"

#include <algorithm>

PlayerController::PlayerController(CharacterSettings settings, CharacterParts characterParts)
    : parts(std::move(characterParts)), settings_(std::move(settings)) {
    // Reads settings_ and not the parameter, whose contents have already been moved away.
    currentPlayerSize = settings_.defaultPlayerSize;
}

void PlayerController::Awake() {
    // The aim arrow's first child only shows for fanned throws.
    if (engine::GameObject* arr = parts.fireArr.Get(); arr && arr->childCount() > 0)
        arr->GetChild(0)->SetActive(false);
}

void PlayerController::ApplyBodyScale() {
    if (engine::GameObject* body = parts.character.Get()) {
        body->transform().SetLocalScale({currentPlayerSize, currentPlayerSize, 1.0f});
    }
    // The body's circle grows with it, so bigger characters are hit and eat over their whole size.
    if (auto* circle = gameObject().GetComponent<engine::CircleCollider2D>()) {
        // A bodyRadius of 0.5 at size 1.2 gives 0.6. The collider is only touched when the value
        // really changes.
        const float radius = settings_.bodyRadius * currentPlayerSize;
        if (circle->radius() != radius)
            circle->SetRadius(radius);
    }
}

// The order matters. ResetStatsAndRing fills the health before ApplyModeColor may lower a bot's,
// and ApplyModeColor sets isChangeMode before ApplySpawnShield reads it. ReadyBot or ReadyHuman
// chooses countryCode, which the flag needs, and the plate is drawn last from the finished values.
void PlayerController::Initialize(bool isMainMenuUse, bool ReliveInGame) {
    PlaceAtRandom();
    ResetBody();
    ResetScore(ReliveInGame);
    if (isMainMenuUse)
        killCounter = 0;
    ResetStatsAndRing();
    ApplyModeColor();
    if (playerType == PlayerType::AI) {
        ReadyBot();
    } else {
        ReadyHuman();
    }
    ApplySpawnShield(isMainMenuUse);
    // The flag, the name plate and the hearts show the new life.
    countrySP = Context().services.countries->FlagImage(countryCode);
    ShowNamePlate();
    CheckHealth();
}

void PlayerController::PlaceAtRandom() {
    // A random spot inside the arena, 4 units from its edges.
    if (GameManager* gm = GameManager::instance()) {
        // The arena has to be more than 8 units wide and high for this range to hold; from -50 to
        // 50 the spot lies between -46 and 46.
        const float x = engine::Random::Range(gm->areaRangeX.x + 4.0f, gm->areaRangeX.y - 4.0f);
        const float y = engine::Random::Range(gm->areaRangeY.x + 4.0f, gm->areaRangeY.y - 4.0f);
        transform().SetPosition({x, y, 0.0f});
    }
}

void PlayerController::ResetBody() {
    currentPlayerSize = settings_.defaultPlayerSize;
    ApplyBodyScale();
    if (auto* col = gameObject().GetComponent<engine::Collider2D>())
        col->SetEnabled(true);
    isInvincible = false;
    isDeath = false;
    leaving_ = false;
    firePending_ = false;
    fireRoutine_ = {};
    shieldRoutine_ = {};
    hitRoutine_ = {};
    if (engine::Animator* animator = BodyAnimator())
        animator->SetBool("isDeath", false);
    onlyRotation = false;
    // TakingDamage ignores shielded characters, so no hit counts until ApplySpawnShield decides
    // whether this life starts with a shield.
    isHaveShield = true;
    currentKnifeIndex = 0;
    SetCurLevel(1);
    FireCount = 1;
    contineKillCount = 0;
}

void PlayerController::ResetScore(bool relive) {
    // Half the score is kept on a respawn; otherwise a fresh life series starts.
    if (relive) {
        // Whole-number halving: 7 becomes 3. The return keeps skills, skin and time alive as they
        // were.
        SetCurrentScore(_curScore / 2);
        return;
    }
    timeAlive = 0.0f;
    maxScore = 0;
    SetCurrentScore(0);
    if (PlaySkillManager* skills = skillManager.Get()) {
        skills->CloseAllGainPassiveSkill();
        skills->SetGainActiveSkill(ActiveSkillType::None);
    }
    // The human's skin is read from the profile for each fresh start, while a bot draws one only
    // while it has none and then keeps it.
    if (playerType == PlayerType::Player) {
        SetSkinType(static_cast<SKINTYPE>(Zanth::UserData::Instance().SelfData().CurUserSkinId));
    } else if (_SkinType == SKINTYPE::None) {
        SetSkinType(static_cast<SKINTYPE>(UtilsMethod::GetPeakFallRandom(1, 5)));
    }
}

void PlayerController::ResetStatsAndRing() {
    // Boost and freeze end, hearts refill, the hand and the body image show, stats and ring renew.
    scene().tweens().Cancel(ltidFrozenSet);
    // A thaw still pending from the last life would otherwise fire in this one.
    CancelInvoke("FrozenOff");
    isBeForzenNow = false;
    ReSetSpeedAddParam();
    // The cap is the shared one that ResetSkin sets from the human's skin, and bots are filled up
    // to it too.
    SetCurrentHealth(Singleton<AttributesManager>::Instance().HealthCap());
    // DeathAnimation hid the hand and faded the face; both are undone here, before the ring is
    // built again.
    if (engine::GameObject* hand = handTransform())
        hand->SetActive(true);
    if (engine::GameObject* dizzy = parts.fxDizzy.Get())
        dizzy->SetActive(false);
    if (engine::SpriteRenderer* face = faceRenderer())
        face->color.a = 1.0f;
    CheckInfo();
    InitKnives();
}

void PlayerController::ReadyBot() {
    if (BotBrain* ai = aiController.Get())
        ai->Initialize();
    isFire = true;  // no throw until the spawn shield drops
    // The bot is alive again now, so a respawn still waiting must not restart it a second time.
    CancelInvoke("AiSpawnAgain");
    countryCode = Context().services.countries->RandomCountryCode();
    if (engine::GameObject* arr = parts.fireArr.Get(); arr && arr->childCount() > 0)
        arr->GetChild(0)->SetActive(false);
}

void PlayerController::ReadyHuman() {
    // Space, a click on the arena and the right trigger throw through the controls.
    Context().services.humanThrow.Set(throwAnswer_, this);
    // The name is only stored here; Initialize draws the plate later, once the flag is known.
    RefreshName(false);
    isFire = false;
    countryCode = Context().services.countries->PlayerCountryCode();
    Rank = Zanth::UserData::Instance().SelfData().RankLevel;
    if (engine::GameObject* light = parts.light2D.Get()) {
        const GameManager* gm = GameManager::instance();
        light->SetActive(gm && gm->currentGameState() == GameManager::GameState::Game);
    }
}

void PlayerController::ApplySpawnShield(bool isMainMenuUse) {
    // A spawn shield, unless this spawn skips it.
    if (isChangeMode || isMainMenuUse) {
        // Lifts the throw lock set by ReadyBot and the shield set by ResetBody. isChangeMode
        // counts for one spawn only and is cleared with them.
        isFire = false;
        isHaveShield = false;
        isInvincible = false;
        isChangeMode = false;
    } else {
        OpenShieldOn(1.5f);
    }
}

void PlayerController::ApplyModeColor() {
    GameManager* gm = GameManager::instance();
    if (!gm)
        return;
    const bool bot = playerType == PlayerType::AI;
    // About four bots in ten start with 1 to 3 hearts. Setting isChangeMode makes ApplySpawnShield
    // skip the shield for them.
    auto reducedHearts = [&] {
        if (engine::Random::value() > 0.6f) {
            SetCurrentHealth(engine::Random::Range(1, 4));
            isChangeMode = true;
        }
    };
    switch (gm->currentGameMode) {
        case GameManager::GameMode::Tag:
            // Takes over the colour that TakingDamage stored from the killer, so a caught
            // character starts its next life on the killer's side.
            currentTagModeColor = temporaryTagModeColor;
            currentColor = gm->TagColor(currentTagModeColor);
            ChangeBodeColor(currentColor);
            if (bot) {
                gm->SetRandomAiInfo(*this, 0);
                reducedHearts();
            }
            break;
        case GameManager::GameMode::Teams:
            currentColor =
                currentTeamModeColor == TeamModeColor::Red ? gm->teamModeRedColor : gm->teamModeBlueColor;
            ChangeBodeColor(currentColor);
            if (bot) {
                gm->SetRandomAiInfo(*this, 0);
                reducedHearts();
            }
            break;
        default:
            if (bot) {
                // With an empty palette the bot keeps the colour it had.
                if (!gm->inGameObjectColors.empty()) {
                    currentColor = gm->inGameObjectColors[static_cast<std::size_t>(
                        engine::Random::Range(0, static_cast<int>(gm->inGameObjectColors.size())))];
                }
                ChangeBodeColor(currentColor);
                gm->SetRandomAiInfo(*this, 0);
                BotBrain* ai = aiController.Get();
                if (engine::Random::value() > 0.6f && ai) {
                    // A leftCap of 0 means nothing has been drawn yet; any other value is used
                    // again. The health the bot ends up with is stored back below, whichever way
                    // it was set.
                    if (ai->leftCap == 0)
                        ai->leftCap = engine::Random::Range(1, 4);
                    SetCurrentHealth(ai->leftCap);
                    isChangeMode = true;
                }
                if (ai)
                    ai->leftCap = _currentHealth;
            } else {
                // The key is built from the skin's image name, so each skin remembers its own
                // colour; without a skin it is "bodyColor".
                const SkinCtrl* skin = curSkin() ? curSkin()->GetComponent<SkinCtrl>() : nullptr;
                const std::string key = skin ? skin->imageName : std::string("body");
                // Until the shop stores one, the body wears the palette's first colour.
                const engine::Color fallback = gm->inGameObjectColors.empty()
                                                   ? engine::Color{1, 1, 1, 1}
                                                   : gm->inGameObjectColors.front();
                currentColor = engine::PlayerPrefs::GetColor(key + "Color", fallback);
                ChangeBodeColor(currentColor);
            }
            break;
    }
}

void PlayerController::UpdateMe() {
    if (playerType == PlayerType::Player) {
        timeAlive += engine::Time::DeltaTime();
        return;
    }
    if (BotBrain* ai = aiController.Get())
        ai->UpdateState();
    if (engine::GameObject* aim = parts.fireDir.Get()) {
        // The share of the remaining turn made in this frame: 0.02 s at speed 10 covers a fifth.
        // The clamp stops a long frame from turning past newRotation.
        const float t = std::clamp(engine::Time::DeltaTime() * settings_.rotation_Speed, 0.0f, 1.0f);
        aim->transform().SetRotation(glm::slerp(aim->transform().rotation(), newRotation, t));
    }
}

GameContext& PlayerController::Context() const {
    if (GameManager* gm = GameManager::instance())
        return gm->context();
    // A character without an arena (a menu preview, a test) raises its events to no one.
    static GameContext alone;
    // Being static, the object outlives the call, so the returned reference stays valid; all
    // characters without a GameManager share it.
    return alone;
}
