/*
 * Runs one thrown knife from the hand through its flight and back. Initialize clears the end flags
 * and sets the effect, then Fly starts the timers, the move and the trail. DisableOnHit and
 * DisableTimeOut both test and set isDeath, so whichever comes first ends the flight and the other
 * does nothing. Deactivating the knife brings OnDisable, which drops the effect, the move and the
 * trail.
 */
#include "weapons/Knife.h"

#include "common/WeaponHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "weapons/Fx.h"
#include "weapons/FxManager.h"

#include <glm/glm.hpp>

namespace {
constexpr const char* kKnifeTimeOut = "DisableTimeOut";
constexpr const char* kSpin = "Spin";
constexpr float kHitFlashSeconds = 1.0f;
constexpr float kKnifeCaptureSeconds = 0.5f;
}  // namespace

// Shows the one decoration that matches the effect and sets the damage: 2 for AddAtk, 1 for
// anything else, FrozenMove included. When None follows None it returns early and leaves the
// decorations and atk as they are.
void Knife::SetAdditional(AdditionalEffect effect) {
    if (effect == AdditionalEffect::None && curAddtional == AdditionalEffect::None)
        return;
    curAddtional = effect;
    auto show = [](const engine::WeakRef<engine::GameObject>& o, bool shown) {
        if (engine::GameObject* g = o.Get())
            g->SetActive(shown);
    };
    show(fxNor, effect == AdditionalEffect::None);
    show(fxAddAtk, effect == AdditionalEffect::AddAtk);
    show(fxFrozen, effect == AdditionalEffect::FrozenMove);
    atk = effect == AdditionalEffect::AddAtk ? 2 : 1;
}

void Knife::StopTimers() {
    CancelInvoke(kKnifeTimeOut);
    CancelInvoke(kSpin);
}

// Must run before Fly on a reused knife: with isDeath still set from the last flight,
// OnTriggerEnter2D would ignore every character and DisableTimeOut would return at once.
void Knife::Initialize(AdditionalEffect effect) {
    StopTimers();
    isGotoDeath = false;
    isDeath = false;
    transform().SetLocalPosition(glm::vec3(0.0f));
    SetAdditional(effect);
}

void Knife::Fly(glm::vec3 to, float flyTime, bool multLast) {
    Invoke(kKnifeTimeOut, deathAutoTime, [this] { DisableTimeOut(); });
    InvokeRepeating(kSpin, kSpinPeriod, kSpinPeriod, [this] { Spin(); });
    const WeaponHolder* owner = playerController.Get();
    // Reparented before the tween starts, because `to` is a local position and is therefore read
    // in the container's space.
    if (engine::GameObject* container = owner ? owner->WeaponsContainer() : nullptr)
        gameObject().SetParent(container, true);
    if (engine::Collider2D* c = thisCollider.Get())
        c->SetEnabled(true);
    isMultLast = multLast;
    deathAutoTime = flyTime;
    if (curAddtional == AdditionalEffect::FrozenMove) {
        if (Fx* old = fxFire.Get())
            old->FxDestory();
        if (FxManager* fx = FxManager::Instance()) {
            if (engine::GameObject* trail =
                    fx->PlayFx(FxType::fx_SnowFire, transform().position(), &gameObject(), 0))
                fxFire = trail->GetComponent<Fx>();
        }
    }
    fireMoveLtid = scene().tweens().MoveLocal(gameObject(), to, flyTime).id();
}

void Knife::Spin() {
    const glm::vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, e.z + kSpinDegrees});
}

void Knife::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isGotoDeath || isDeath || !other.gameObject().CompareTag("Player"))
        return;
    auto* victim = other.gameObject().GetComponent<WeaponHolder>();
    WeaponHolder* owner = playerController.Get();
    if (!victim || victim == owner)
        return;
    // The touch carries atk and curAddtional, so it must go out before DisableOnHit, whose
    // deactivation resets both through OnDisable. A victim with the shield is still told, but the
    // knife then goes on without a flash or an end here.
    victim->OnWeaponTouch(WeaponTouch{owner, atk, curAddtional, transform().position()});
    if (victim->HoldsPassive(PasstiveSkillType::BlackHoleShield))
        return;
    // Hung on the knife's parent and not on the knife, which is deactivated right after.
    if (FxManager* fx = FxManager::Instance())
        fx->PlayFx(FxType::fx_HitBlast1, transform().position(), gameObject().parent(), kHitFlashSeconds);
    DisableOnHit();
}

void Knife::BackToHand() {
    const WeaponHolder* owner = playerController.Get();
    if (engine::GameObject* hand = owner ? owner->WeaponHand() : nullptr)
        gameObject().SetParent(hand, false);
    gameObject().SetActive(false);
}

void Knife::DisableOnHit() {
    if (isDeath)
        return;
    isDeath = true;
    StopTimers();
    if (engine::Collider2D* c = thisCollider.Get())
        c->SetEnabled(false);
    if (engine::SpriteRenderer* r = thisRenderer.Get())
        r->color.a = 1.0f;
    if (isMultLast) {
        // Cleared before the call, so one flight reports the end of the throw at most once.
        isMultLast = false;
        if (WeaponHolder* owner = playerController.Get())
            owner->OnThrowEnded();
    }
    if (Fx* trail = fxFire.Get())
        trail->FxDestory();
    fxFire.Reset();
    BackToHand();
}

void Knife::DisableTimeOut() {
    if (isDeath)
        return;
    isDeath = true;
    // Only the spin is left to cancel, as the time-out timer is the one that has just fired.
    CancelInvoke(kSpin);
    if (engine::Collider2D* c = thisCollider.Get())
        c->SetEnabled(false);
    if (isMultLast) {
        isMultLast = false;
        if (WeaponHolder* owner = playerController.Get())
            owner->OnThrowEnded();
    }
    if (Fx* trail = fxFire.Get())
        trail->FxDestory();
    fxFire.Reset();
    if (gameObject().activeInHierarchy()) {
        StartRoutine(Fade());
    } else if (const WeaponHolder* owner = playerController.Get(); owner && owner->WeaponHand()) {
        gameObject().SetParent(owner->WeaponHand(), false);
    }
}

// Runs t from 0 to 0.5 at 0.9 per second, which takes about 0.56 s. Alpha falls from a0 to roughly
// half of it, not to zero, and is put back at the end so the next throw starts with the old
// opacity.
engine::Routine Knife::Fade() {
    const float a0 = thisRenderer ? thisRenderer->color.a : 1.0f;
    const glm::vec3 s1 = transform().localScale() * 1.2f;
    float t = 0.0f;
    while (t < 0.5f) {
        if (engine::SpriteRenderer* r = thisRenderer.Get())
            r->color.a = glm::mix(a0, 0.0f, t);
        transform().SetLocalScale(glm::mix(transform().localScale(), s1, t));
        co_await engine::NextFrame{};
        t += 0.9f * engine::Time::DeltaTime();
    }
    if (engine::SpriteRenderer* r = thisRenderer.Get())
        r->color.a = a0;
    BackToHand();
}

// isGotoDeath blocks further hits while the knife shrinks for half a second. The weak reference
// covers a knife that is destroyed before the tween completes.
void Knife::DisableKnifAtBlackHole() {
    if (isGotoDeath)
        return;
    isGotoDeath = true;
    if (engine::Collider2D* c = thisCollider.Get())
        c->SetEnabled(false);
    scene().tweens().Cancel(fireMoveLtid);
    scene()
        .tweens()
        .Scale(gameObject(), glm::vec3(0.0f), kKnifeCaptureSeconds)
        .OnComplete([ref = engine::WeakRef<Knife>(this)] {
            if (Knife* k = ref.Get())
                k->DisableOnHit();
        });
}

void Knife::Stop2Reset() {
    StopTimers();
    if (engine::Collider2D* c = thisCollider.Get())
        c->SetEnabled(false);
    if (engine::SpriteRenderer* r = thisRenderer.Get())
        r->color.a = 1.0f;
    if (Fx* trail = fxFire.Get())
        trail->FxDestory();
    fxFire.Reset();
    transform().SetPosition(glm::vec3(0.0f));
    gameObject().SetActive(false);
}

// Also reached through BackToHand, which is how a hit cancels the move tween that DisableOnHit
// leaves alone.
void Knife::OnDisable() {
    SetAdditional(AdditionalEffect::None);
    scene().tweens().Cancel(fireMoveLtid);
    if (Fx* trail = fxFire.Get())
        trail->FxDestory();
    fxFire.Reset();
}
