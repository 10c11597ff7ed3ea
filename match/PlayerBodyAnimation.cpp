/*
 * Poses the skin body by code in every Update: the run speed from SkinCtrl drives a phase, and
 * triggers consumed from the Animator start two countdown timers. Position, tilt and scale are
 * computed afresh from these three values, so nothing piles up on the transform. OnDisable clears
 * them and puts the body back at rest, so a body switched off mid-move does not come back bent.
 */
#include "match/PlayerBodyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "match/SkinCtrl.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPunchSeconds = 0.18f;
constexpr float kSquashSeconds = 0.25f;
}  // namespace

void PlayerBodyAnimation::Update() {
    const SkinCtrl* skin = gameObject().GetComponent<SkinCtrl>();
    engine::Animator* animator = gameObject().GetComponent<engine::Animator>();
    engine::GameObject* body = skin && skin->parts.body ? &skin->parts.body->gameObject() : nullptr;
    if (!skin || !body)
        return;
    const float dt = engine::Time::DeltaTime();
    const bool dead = animator && animator->GetBool("isDeath");
    const float speed = dead ? 0.0f : skin->legRunSpeed;
    if (animator) {
        animator->SetFloat("Speed", speed);
        if (animator->ConsumeTrigger("tAtk"))
            punch_ = kPunchSeconds;
        if (animator->ConsumeTrigger("tHit"))
            squash_ = kSquashSeconds;
    }
    if (speed > 0.0f) {
        // At speed 1 and stepRate 2.6 a second adds 2.6 full turns; the hop uses the absolute
        // sine, so it rises twice per turn.
        phase_ += dt * stepRate * speed * glm::two_pi<float>();
    } else {
        // Settle back to rest at the nearest step.
        const float rest = std::round(phase_ / glm::pi<float>()) * glm::pi<float>();
        // Rest lies at multiples of pi, where the sine is zero: a phase of 4.0 settles to 3.14.
        // The cap of 1 keeps a long frame from overshooting.
        phase_ += (rest - phase_) * std::min(1.0f, dt * 12.0f);
    }
    punch_ = std::max(0.0f, punch_ - dt);
    squash_ = std::max(0.0f, squash_ - dt);
    const float size = skin->parts.body->size ? skin->parts.body->size->y : 1.0f;
    const float up = std::abs(std::sin(phase_)) * hop * size;
    const float tilt = std::sin(phase_) * sway;
    // Half a sine wave: the swell is 1 at both ends and peaks at 1.18 when 0.09 s remain.
    const float swell = 1.0f + 0.18f * std::sin(punch_ / kPunchSeconds * glm::pi<float>());
    const float squash = 0.22f * std::sin(squash_ / kSquashSeconds * glm::pi<float>());
    body->transform().SetLocalPosition({0.0f, up, 0.0f});
    body->transform().SetLocalEulerAngles({0.0f, 0.0f, tilt});
    body->transform().SetLocalScale({swell * (1.0f + squash), swell * (1.0f - squash), 1.0f});
}

void PlayerBodyAnimation::OnDisable() {
    phase_ = punch_ = squash_ = 0.0f;
    const SkinCtrl* skin = gameObject().GetComponent<SkinCtrl>();
    if (skin && skin->parts.body) {
        engine::Transform& t = skin->parts.body->gameObject().transform();
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    }
}
