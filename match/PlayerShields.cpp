// PlayerController: shields, invincibility and the blinks that show them.

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "match/PlayerController.h"

#include <glm/glm.hpp>

namespace {
constexpr float kBlinkHalf = 0.1f;
constexpr float kInvincibleSeconds = 4.0f;
constexpr float kAfterInvincibleShield = 1.0f;
// Eight steps of 0.12 s make a hit flash of 0.96 s, alternating between the flash and the body
// colour.
constexpr int kHitSteps = 8;
constexpr float kHitStepSeconds = 0.12f;
// The hit flash lifts the body colour most of the way to white.
constexpr float kHitFlash = 0.75f;
}  // namespace

void PlayerController::TintBody(const engine::Color& c) {
    ChangeBodeColor(c);
}

// On an inactive object only the flag is set; neither the blinking nor the timer starts.
void PlayerController::OpenShieldOn(float time) {
    isHaveShield = true;
    if (!gameObject().activeInHierarchy())
        return;
    // Two blink routines at once would tint the body against each other.
    if (shieldRoutine_)
        StopRoutine(shieldRoutine_);
    shieldRoutine_ = StartRoutine(ShieldAnimation());
    Invoke("ShieldOff", time, [this] { ShieldOff(); });
}

// Only clears the flag: ShieldAnimation sees it at the end of its current blink and stops there,
// with the body back in its own colour. For a bot this also lifts the lock that keeps it from
// throwing.
void PlayerController::ShieldOff() {
    isHaveShield = false;
    if (playerType == PlayerType::AI)
        isFire = false;
}

engine::Routine PlayerController::ShieldAnimation() {
    // The body blinks in the shield colour, 0.2 s a blink, while the shield lasts.
    do {
        co_await engine::WaitSeconds{kBlinkHalf};
        TintBody(settings_.shieldColor);
        co_await engine::WaitSeconds{kBlinkHalf};
        // An invincible body stays in the shield colour between blinks.
        if (!isInvincible)
            TintBody(currentColor);
    } while (isHaveShield);
    shieldRoutine_ = {};
}

// Takes the place of a running shield: 4 s in a steady shield colour, then SetInvincibleOff adds a
// blinking shield of 1 s.
void PlayerController::SetInvincible() {
    TintBody(settings_.shieldColor);
    isHaveShield = false;
    if (playerType == PlayerType::AI)
        isFire = false;
    // A second call starts the time again: called 3 s into the first, it ends at 7 s, not at 4 s.
    CancelInvoke("SetInvincibleOff");
    if (shieldRoutine_)
        StopRoutine(shieldRoutine_);
    shieldRoutine_ = {};
    isInvincible = true;
    Invoke("SetInvincibleOff", kInvincibleSeconds, [this] { SetInvincibleOff(); });
}

void PlayerController::SetInvincibleOff() {
    // Cleared before the shield opens, or its blinks would never return to the body colour.
    isInvincible = false;
    TintBody(currentColor);
    OpenShieldOn(kAfterInvincibleShield);
}

engine::Routine PlayerController::TakeDamageAnimation() {
    const engine::Color c = currentColor;
    // Each channel goes three quarters of the way to 1: 0.2 becomes 0.2 + 0.75 * 0.8 = 0.8. Alpha
    // stays.
    const engine::Color flash{glm::mix(c.r, 1.0f, kHitFlash), glm::mix(c.g, 1.0f, kHitFlash),
                              glm::mix(c.b, 1.0f, kHitFlash), c.a};
    for (int step = 0; step < kHitSteps; ++step) {
        // Invincibility that begins during the flash takes over the body colour, so the flash ends
        // early.
        if (isInvincible) {
            TintBody(settings_.shieldColor);
            hitRoutine_ = {};
            co_return;
        }
        TintBody(step % 2 == 0 ? flash : currentColor);
        co_await engine::WaitSeconds{kHitStepSeconds};
    }
    TintBody(isInvincible ? settings_.shieldColor : currentColor);
    if (engine::GameObject* dizzy = parts.fxDizzy.Get())
        dizzy->SetActive(false);
    hitRoutine_ = {};
}

void PlayerController::ShowHit() {
    if (!gameObject().activeInHierarchy())
        return;
    // A new hit starts the flash again from its first step.
    if (hitRoutine_)
        StopRoutine(hitRoutine_);
    hitRoutine_ = StartRoutine(TakeDamageAnimation());
}
