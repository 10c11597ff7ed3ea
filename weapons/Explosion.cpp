/*
 * Applies an explosion's effect to the characters it reaches: a bomb pushes and hits once, lava
 * hits on entry, and the circle area keeps a frozen flag set while a character is inside. Arm
 * stores the owner and the damage and has to come first, because bomb and lava hits need a live
 * owner. Each of them turns a collider into a character through HolderOf. Disabling undoes the
 * ignored owner contact and the frozen flags, so a pooled copy carries nothing into its next use.
 */
#include "weapons/Explosion.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace {
constexpr float kLightRumble = 0.35f;
constexpr float kLightRumbleSeconds = 0.08f;
}  // namespace

// The tag is tested on the collider's own object, so an untagged child of a character counts as no
// character. Parents are searched first, then the object of the attached body. Callers must handle
// null.
WeaponHolder* Explosion::HolderOf(engine::Collider2D& collider) {
    if (!collider.gameObject().CompareTag("Player"))
        return nullptr;
    if (auto* holder = collider.gameObject().GetComponentInParent<WeaponHolder>())
        return holder;
    engine::Rigidbody2D* body = collider.attachedRigidbody();
    return body ? body->gameObject().GetComponent<WeaponHolder>() : nullptr;
}

// Inactive objects are included, so the collider is still found while the effect is being switched
// off. The bomb template adds no collider, which makes this null there.
engine::Collider2D* Explosion::Area() {
    return gameObject().GetComponentInChildren<engine::Collider2D>(true);
}

void Explosion::RestoreOwnerContact() {
    engine::Collider2D* area = Area();
    if (engine::Collider2D* previous = ignoredOwner_.Get(); previous && area)
        engine::Physics2D::IgnoreCollision(*previous, *area, false);
    ignoredOwner_.Reset();
}

void Explosion::Arm(WeaponHolder& owner, int damage) {
    // Has to run before ignoredOwner_ is overwritten; otherwise the earlier pair would stay
    // ignored with nothing left to undo it.
    RestoreOwnerContact();
    playerController = &owner;
    atk = damage;
    engine::Collider2D* area = Area();
    if (engine::Collider2D* body = owner.BodyCollider(); body && area) {
        engine::Physics2D::IgnoreCollision(*body, *area, true);
        ignoredOwner_ = body;
    }
}

void Explosion::OnDisable() {
    RestoreOwnerContact();
}

void Explosion::Impact() {
    WeaponHolder* owner = playerController.Get();
    if (!owner || !owner->IsHuman())
        return;
    owner->Context().services.platform->Haptic("light");
    engine::Haptics::Rumble(kLightRumble, kLightRumbleSeconds);
}

void FxBombExplosion::ToExplosion() {
    const glm::vec2 centre{transform().position()};
    if (radius > 0.0f) {
        WeaponHolder* owner = playerController.Get();
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(centre, radius)) {
            if (!c->gameObject().CompareTag("Player"))
                continue;
            // The push comes before the ownership and shield tests, so shield holders are thrown
            // back too.
            if (engine::Rigidbody2D* body = c->attachedRigidbody()) {
                const glm::vec2 to = body->position() - centre;
                const float d = glm::length(to);
                const glm::vec2 dir = d > 0.0f ? to / d : glm::vec2(0.0f);
                // The push falls off linearly: with power 14 and radius 2.2, a body 1.1 away gets
                // 14 * 0.5 = 7. A collider can overlap the circle while its body lies outside it;
                // the max keeps that push at zero instead of turning it into a pull. A body
                // exactly at the centre has no direction and gets none.
                body->AddForceAtPosition(dir * power * std::max(0.0f, 1.0f - d / radius), centre,
                                         engine::ForceMode2D::Impulse);
            }
            WeaponHolder* victim = HolderOf(*c);
            // The owner is pushed by its own bomb but never hurt by it.
            if (victim && owner && victim != owner &&
                !victim->HoldsPassive(PasstiveSkillType::BlackHoleShield))
                victim->OnExplosionHit(*owner, atk);
        }
    }
    Impact();
}

void FxLavalExplosion::OnTriggerEnter2D(engine::Collider2D& other) {
    WeaponHolder* victim = HolderOf(other);
    WeaponHolder* owner = playerController.Get();
    if (victim && owner && victim != owner)
        victim->OnExplosionHit(*owner, atk);
}

void Fx_CircleExplosion::OnTriggerEnter2D(engine::Collider2D& other) {
    WeaponHolder* victim = HolderOf(other);
    // If the owner is gone this compares with null, so every character that enters is slowed,
    // whereas lava stops hurting without an owner.
    if (!victim || victim == playerController.Get())
        return;
    victim->SetAreaFrozen(true);
    inside_.emplace_back(victim);
}

void Fx_CircleExplosion::OnTriggerExit2D(engine::Collider2D& other) {
    WeaponHolder* victim = HolderOf(other);
    if (!victim)
        return;
    const auto it = std::find(inside_.begin(), inside_.end(), engine::WeakRef<WeaponHolder>(victim));
    // The owner is never recorded on entry, so its exit ends here and leaves its frozen flag
    // alone.
    if (it == inside_.end())
        return;
    inside_.erase(it);
    victim->SetAreaFrozen(false);
}

void Fx_CircleExplosion::OnDisable() {
    // An area switched off (back into its pool) lets go of everyone still inside.
    const std::vector<engine::WeakRef<WeaponHolder>> inside = std::move(inside_);
    // The list is emptied before anyone is released, so an exit event raised meanwhile finds no
    // entry and cannot release twice.
    inside_.clear();
    for (const auto& ref : inside) {
        if (WeaponHolder* victim = ref.Get())
            victim->SetAreaFrozen(false);
    }
    Explosion::OnDisable();
}
