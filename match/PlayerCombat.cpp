// PlayerController: taking hits, dying and coming back.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteRenderer.h"
#include "match/FarmManager.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "match/PlayerController.h"
#include "match/ShakeCamera.h"
#include "match/XpFood.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "weapons/BaseWeapon.h"
#include "weapons/FxManager.h"
#include "weapons/PlaySkillManager.h"

#include <cmath>

namespace {

constexpr float kRespawnDelay = 1.5f;
constexpr float kHitShieldSeconds = 2.0f;
// Whole-number push of a dropped piece of experience food: [min, max).
constexpr int kDropPushMin = 10;
constexpr int kDropPushMax = 35;

constexpr float kHitFlashSeconds = 0.4f;
constexpr float kMediumRumble = 0.6f;
constexpr float kMediumRumbleSeconds = 0.15f;
constexpr float kHitRumble = 0.45f;
constexpr float kHitRumbleSeconds = 0.12f;

// Turns a part of a score into whole points; the killer's reward and the dropped food both use it.
int Share(int score, double rate) {
    return MatchRules::RoundHalfEven(score * rate);
}

// A shake that is already enabled is restarted, so a second hit shakes in full; one that is off is
// switched on. Without a main camera or a ShakeCamera on it, nothing happens.
void ShakeView() {
    engine::Camera2D* camera = engine::Camera2D::main();
    auto* shake = camera ? camera->gameObject().GetComponent<ShakeCamera>() : nullptr;
    if (!shake)
        return;
    if (shake->enabled()) {
        shake->Restart();
    } else {
        shake->SetEnabled(true);
    }
}

}  // namespace

// The own character is ruled out first, so it is never its own opponent in any mode. Without a
// GameManager everyone else is one; with it, Teams and Tag compare colours and the other modes
// count all others as opponents.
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

// A null attacker means leaving the match; any other call is a hit. A survived hit gives the
// attacker a small score and opens a shield, while a fatal one credits the killer, shares out the
// score, runs OnDeath and then raises the events, so listeners find the victim already marked
// dead.
void PlayerController::TakingDamage(PlayerController* otherPlayer, int atk) {
    GameContext& context = Context();
    if (!otherPlayer) {
        // Leaving the match: shields do not protect against it. A leave is taken once; a character
        // already dying or dead (waiting to respawn) ends that death as a leave instead: no second
        // drop, its murderer kept, and no respawn.
        if (leaving_)
            return;
        leaving_ = true;
        // A respawn still waiting would otherwise bring the character back after it has left.
        CancelInvoke("AiSpawnAgain");
        if (isDeath) {
            // An inactive character has finished its death animation, so nobody else would end the
            // leave. While it is still active, the running DeathAnimation sees leaving_ at its end
            // and calls FinishLeave itself.
            if (!gameObject().activeInHierarchy())
                FinishLeave();
            return;
        }
        FallXpFoods(Share(_curScore, FarmManager::FallExpRate));
        murdererName.clear();
        OnDeath(true);
        context.events.death.Raise(DeathEvent{*this, true});
        return;
    }
    // A shielded or invincible character ignores the hit; a dead one cannot be killed again.
    if (isHaveShield || isInvincible || isDeath)
        return;
    SetCurrentHealth(_currentHealth - atk);
    CheckHealth();
    if (engine::GameObject* dizzy = parts.fxDizzy.Get()) {
        // Switching it off first gives the effect a fresh start even if it is still showing from
        // an earlier hit.
        dizzy->SetActive(false);
        dizzy->SetActive(true);
    }
    // Runs before health is judged, so a fatal hit flashes and sounds as well.
    HitFeedback(*otherPlayer);
    if (_currentHealth > 0) {
        otherPlayer->EatFood(context.services.foodScores->LastFoodScore());
        OpenShieldOn(kHitShieldSeconds);
        if (engine::Animator* animator = BodyAnimator())
            animator->SetTrigger("tHit");
        ShowHit();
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
        engine::Haptics::Rumble(kMediumRumble, kMediumRumbleSeconds);
    }
    // The counter was raised above, so the bonus comes with kills 2, 4, 6 and so on.
    if (killer.killCounter % 2 == 0)
        killer.IncreaseHealth();
    // Both shares are taken from the victim's full score, which the kill itself does not lower;
    // the respawn halves it later in ResetScore.
    killer.EatFood(Share(_curScore, FarmManager::KillGetExpRate));
    FallXpFoods(Share(_curScore, FarmManager::FallExpRate));
    if (GameManager* gm = GameManager::instance(); gm && gm->currentGameMode == GameManager::GameMode::Tag) {
        // The victim takes over its killer's colour, but only with its next life: ApplyModeColor
        // copies the value then. Until that point IsOpponent still compares the old colour.
        temporaryTagModeColor = killer.currentTagModeColor;
    }
    // Kept for EndGame, which receives it if the human leaves while dead.
    murdererName = killer.name;
    OnDeath(false);
    // The interface shows the human's kills; the task ladders count them.
    context.events.kill.Raise(KillEvent{killer, *this});
    context.events.death.Raise(DeathEvent{*this, false});
}

// The flash is shown for every hit, the sound only when the human is on one side, and shake and
// rumble only when the human is the one struck. Callers set glowPos beforehand.
void PlayerController::HitFeedback(PlayerController& attacker) {
    // A flash where the weapon struck; the human feels and hears its own hits, given and taken.
    if (FxManager* fx = FxManager::Instance())
        fx->PlayFx(FxType::fx_AfterGlow001, glowPos, WeaponsContainer(), kHitFlashSeconds);
    const bool humanHit = playerType == PlayerType::Player;
    if (!humanHit && attacker.playerType != PlayerType::Player)
        return;
    if (GameManager* gm = GameManager::instance())
        gm->PlaySound("Hit");
    if (humanHit) {
        ShakeView();
        Context().services.platform->Haptic("heavy");
        engine::Haptics::Rumble(kHitRumble, kHitRumbleSeconds);
    }
}

// Scatters a score as food pieces around the character, reusing its own pool myXpFoods instead of
// creating new ones. A negative score, a piece count of zero or an empty pool drops nothing.
void PlayerController::FallXpFoods(int mScore) {
    const int count = settings_.fallingXpFoodCount;
    if (mScore < 0 || count <= 0)
        return;
    std::vector<XpFood*> pool;
    pool.reserve(myXpFoods.size());
    for (const auto& ref : myXpFoods) {
        engine::GameObject* o = ref.Get();
        if (XpFood* piece = o ? o->GetComponent<XpFood>() : nullptr)
            pool.push_back(piece);
    }
    // The random fill below draws from the pool and needs at least one piece in it.
    if (pool.empty())
        return;
    // Whole-number division: a score of 103 over 10 pieces gives each one 10.
    const int value = mScore / count;
    // Pieces lying unused first, in pool order; then any, at random.
    std::vector<XpFood*> picked;
    picked.reserve(static_cast<std::size_t>(count));
    for (XpFood* piece : pool) {
        if (static_cast<int>(picked.size()) == count)
            break;
        if (!piece->gameObject().activeSelf())
            picked.push_back(piece);
    }
    // Draws may repeat a piece when too few lie unused. A repeated piece is simply reset and
    // pushed again, so fewer pieces than count end up on the ground.
    while (static_cast<int>(picked.size()) < count)
        picked.push_back(
            pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))]);
    const glm::vec3 here = transform().position();
    for (XpFood* piece : picked) {
        engine::GameObject& o = piece->gameObject();
        // A piece still lying in the field must be switched off and on to start over like a new
        // one. Its collider goes off in between, so it is not picked up the moment it appears.
        o.SetActive(false);
        if (engine::Collider2D* c = piece->thisCollider.Get())
            c->SetEnabled(false);
        o.SetActive(true);  // the piece turns its collider back on after its delay
        piece->xpValue = value;
        o.transform().SetPosition(here);
        // The upper bound is left out, so strengths run from 10 to 34 and the angles below from 0
        // to 359 whole degrees.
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

// Common end for kills and leaves; Eixt is handed on to DeathAnimation, which uses it to choose
// between respawn and leave. The flag and the collider change first, so no further hit is taken
// while the rest runs.
void PlayerController::OnDeath(bool Eixt) {
    isDeath = true;
    if (auto* col = gameObject().GetComponent<engine::Collider2D>())
        col->SetEnabled(false);
    currentMovementSpeed = 0.0f;
    // No throw is sent from a dead character, not even one waiting out a bot's delay.
    StopThrowRoutine();
    // A timer started in this life must not end the invincibility of the next one.
    CancelInvoke("SetInvincibleOff");
    if (playerType == PlayerType::Player) {
        if (GameManager* gm = GameManager::instance())
            gm->PlaySound("BeKill");
    }
    DeathKnives();
    if (engine::Animator* animator = BodyAnimator())
        animator->SetBool("isDeath", true);
    if (gameObject().activeInHierarchy())
        StartRoutine(DeathAnimation(Eixt));
}

// Brings every weapon that still exists back under the hand and hides it, so none stays out in the
// arena for a dead owner. Without a hand they are only hidden.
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
    // The body swells and fades out, so a kill reads at a glance.
    engine::GameObject* body = parts.character.Get();
    // This scales the character holder and not the skin body, whose scale PlayerBodyAnimation
    // rewrites every frame. The new life undoes both effects: ApplyBodyScale sets the size and
    // ResetStatsAndRing the alpha.
    engine::SpriteRenderer* face = faceRenderer();
    const float alpha = face ? face->color.a : 1.0f;
    const glm::vec3 target = (body ? body->transform().localScale() : glm::vec3(1.0f)) * 1.5f;
    float t = 0.0f;
    while (t < 1.0f) {
        // t grows by 0.75 per second and is capped at 1, so the last step lands exactly on the
        // target size and on zero alpha.
        t = std::min(1.0f, t + 0.75f * engine::Time::DeltaTime());
        if (body)
            body->transform().SetLocalScale(glm::mix(body->transform().localScale(), target, t));
        if (face)
            face->color.a = alpha * (1.0f - t);
        co_await engine::NextFrame{};
    }
    deathScaleDone_ = true;
}

// Hides the hand, waits for the swell and fade, switches the character off and then either
// schedules the respawn or ends the leave.
engine::Routine PlayerController::DeathAnimation(bool isExit) {
    if (engine::GameObject* hand = handTransform())
        hand->SetActive(false);
    // Cleared before the routine starts; a value left true by the previous death would end the
    // wait below at once.
    deathScaleDone_ = false;
    StartRoutine(ScaleColorAnimation());
    while (!deathScaleDone_)
        co_await engine::WaitSeconds{0.05f};
    GameManager* gm = GameManager::instance();
    gameObject().SetActive(false);
    // leaving_ is checked as well as isExit, because a leave can arrive while the animation of an
    // ordinary kill is still playing.
    if (!isExit && !leaving_) {
        Invoke("AiSpawnAgain", kRespawnDelay, [this] { AiSpawnAgain(); });
    } else {
        FinishLeave();
    }
    if (gm && gm->currentGameMode == GameManager::GameMode::FFA)
        gm->CheckPlayersCountOnDeath();
}

// Reached from the end of DeathAnimation, or straight from TakingDamage when the character was
// already hidden and waiting to respawn.
void PlayerController::FinishLeave() {
    // A bot leaving simply stays inactive; the human's leave ends its match.
    GameManager* gm = GameManager::instance();
    if (playerType != PlayerType::Player || !gm)
        return;
    Context().events.leaveFinished.Raise();
    gm->EndGame(_curScore, killCounter, timeAlive, murdererName);
}

// Serves the human as well as bots, since DeathAnimation schedules it for both.
void PlayerController::AiSpawnAgain() {
    GameManager* gm = GameManager::instance();
    // The state is checked again here because the match may have gone back to the menu during the
    // 1.5 second delay.
    if (leaving_ || !gm || gm->currentGameState() == GameManager::GameState::Menu)
        return;
    gameObject().SetActive(true);
    // The second argument marks a respawn, so half the score, the skills and the time alive are
    // kept.
    Initialize(false, true);
}

engine::GameObject* PlayerController::WeaponsContainer() const {
    GameManager* gm = GameManager::instance();
    return gm ? gm->knivesParent.Get() : nullptr;
}

engine::Collider2D* PlayerController::BodyCollider() const {
    return gameObject().GetComponent<engine::Collider2D>();
}

bool PlayerController::HoldsPassive(PasstiveSkillType skill) const {
    const PlaySkillManager* skills = skillManager.Get();
    return skills && skills->HasPassive(skill);
}

// isFire is the lock that holds back the next throw; it opens only after the current weapon has
// been checked.
void PlayerController::OnThrowEnded() {
    CheckCurrentKnife();
    isFire = false;
}

void PlayerController::OnWeaponTouch(const WeaponTouch& touch) {
    // This passive skill stops the damage and the freeze alike, as both come after the return.
    if (HoldsPassive(PasstiveSkillType::BlackHoleShield))
        return;
    const glm::vec3 here = transform().position();
    // The flash sits three quarters of the way from the weapon to the body centre: a weapon at 0
    // and a body at 4 give 3.
    glowPos = glm::mix(touch.position, here, 0.75f);
    // A weapon whose thrower is gone hurts no one (a hit without attacker would be a removal).
    auto* owner = dynamic_cast<PlayerController*>(touch.owner);
    if (owner && IsOpponent(*owner))
        TakingDamage(owner, touch.atk);
    // A frozen weapon freezes whoever threw it, teammates included.
    if (touch.effect == AdditionalEffect::FrozenMove && !isDeath)
        SetFrozenMove();
}

// An explosion has no touch point, so the flash sits on the body centre. An owner that is not a
// PlayerController ends here, because a null attacker would make TakingDamage treat the hit as a
// leave.
void PlayerController::OnExplosionHit(WeaponHolder& owner, int atk) {
    auto* attacker = dynamic_cast<PlayerController*>(&owner);
    if (!attacker || isDeath)
        return;
    glowPos = transform().position();
    TakingDamage(attacker, atk);
}

void PlayerController::SetAreaFrozen(bool frozen) {
    if (frozen) {
        SetAreaForzen();
    } else {
        CloseAreaForzen();
    }
}

// The Animator sits on the worn skin, where PlayerBodyAnimation reads it, so a trigger set here is
// picked up by its Update. It is looked up on each call because a skin change replaces the object.
engine::Animator* PlayerController::BodyAnimator() const {
    engine::GameObject* skin = curSkin();
    return skin ? skin->GetComponent<engine::Animator>() : nullptr;
}
