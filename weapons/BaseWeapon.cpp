/*
 * Takes a weapon through one throw and back. Initialize clears the end flags and caches the
 * components that Fly then uses, so it must run before each launch. Fly starts both the move and
 * the time-out, and Update spins the weapon until it arrives or ends. Hits and time-outs race to
 * set isDeath, and the first one does the clean-up; a capture sets isGotoDeath, which shuts out
 * hits while the weapon shrinks, and then finishes through the hit ending.
 */
#include "weapons/BaseWeapon.h"

#include "common/WeaponHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "weapons/Explosion.h"
#include "weapons/Fx.h"
#include "weapons/FxManager.h"

#include <glm/glm.hpp>

namespace {
// Fly schedules the time-out under this key and ResetState cancels it by the same key.
constexpr const char* kTimeOut = "DisableTimeOut";
constexpr float kCaptureSeconds = 0.5f;
// The time-out fade: it stops at half the starting alpha, growing towards 1.2 times the size.
constexpr float kFadeLimit = 0.5f;
// Progress per second: reaching 0.5 takes about 0.56 s.
constexpr float kFadeRate = 0.9f;
constexpr float kFadeGrowth = 1.2f;
// A spinning kind turns one step this often in flight.
constexpr float kSpinPeriod = 0.08f;
}  // namespace

BaseWeapon::BaseWeapon(WEAPONTYPE type, WeaponTuning tuning)
    : explosionStayTime(tuning.explosionStayTime),
      weaponType(type),
      fx_OnHitPlayer(tuning.fx_OnHitPlayer),
      deathAutoTime(tuning.deathAutoTime) {}

void BaseWeapon::ShowDecoration(engine::WeakRef<engine::GameObject>& cache, const char* name, bool shown) {
    // A child that isn't found is looked up again on the next call and otherwise ignored.
    if (!cache)
        cache = gameObject().Find(name);
    if (engine::GameObject* fx = cache.Get())
        fx->SetActive(shown);
}

void BaseWeapon::SetAdditional(AdditionalEffect effect) {
    // None after None leaves the decorations and `atk` untouched; a repeated other effect is
    // applied again.
    if (effect == AdditionalEffect::None && curAddtional == AdditionalEffect::None)
        return;
    curAddtional = effect;
    ShowDecoration(fxNor_, "fx_Nor", effect == AdditionalEffect::None);
    ShowDecoration(fxAddAtk_, "fx_AddAtk", effect == AdditionalEffect::AddAtk);
    ShowDecoration(fxFrozen_, "fx_Frozen", effect == AdditionalEffect::FrozenMove);
    atk = effect == AdditionalEffect::AddAtk ? 2 : 1;
}

void BaseWeapon::SetAnimatorState(WeaponAniState state) {
    // Stored before the animator check, because Update relies on it even when there is no
    // animator.
    aniState_ = state;
    engine::Animator* animator = animator_.Get();
    if (!animator)
        return;
    animator->SetBool("Over", state == WeaponAniState::Default);
    animator->SetBool("Flying", state == WeaponAniState::Flying);
}

void BaseWeapon::ResetState() {
    CancelInvoke(kTimeOut);
    SetAnimatorState(WeaponAniState::Default);
}

void BaseWeapon::Initialize(AdditionalEffect effect) {
    isGotoDeath = false;
    isDeath = false;
    // Fetched before ResetState, which already drives the animator.
    animator_ = gameObject().GetComponent<engine::Animator>();
    body_ = gameObject().GetComponent<engine::Rigidbody2D>();
    ResetState();
    transform().SetLocalPosition(glm::vec3(0.0f));
    SetAdditional(effect);
    if (engine::Rigidbody2D* body = body_.Get())
        body->SetSimulated(false);
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
}

void BaseWeapon::Fly(glm::vec3 to, float flyTime, bool multLast) {
    // Must come before deathAutoTime is overwritten below. With a template value of 1.0 and
    // flights of 0.4 s, the first time-out is 1.0 s and the second 0.4 s.
    Invoke(kTimeOut, deathAutoTime, [this] { DisableTimeOut(); });
    const WeaponHolder* owner = playerController.Get();
    // Reparenting has to precede ToFly: the flight tweens the local position, so `to` is measured
    // in the parent set here.
    if (engine::GameObject* container = owner ? owner->WeaponsContainer() : nullptr)
        gameObject().SetParent(container, true);
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(true);
    isMultLast = multLast;
    deathAutoTime = flyTime;
    if (engine::Rigidbody2D* body = body_.Get())
        body->SetSimulated(true);
    if (curAddtional == AdditionalEffect::FrozenMove) {
        EndTrail();  // a trail left by an earlier flight never carries over
        if (FxManager* fx = FxManager::Instance()) {
            if (engine::GameObject* trail =
                    fx->PlayFx(FxType::fx_SnowFire, transform().position(), &gameObject(), 0))
                fxFire = trail->GetComponent<Fx>();
        }
    }
    SetAnimatorState(WeaponAniState::Flying);
    // Arrival only stops the spin; the collider stays on until a hit, capture or time-out ends the
    // flight.
    ToFly(to, flyTime, [this] { SetAnimatorState(WeaponAniState::Over); });
}

void BaseWeapon::MoveTo(glm::vec3 to, float flyTime, std::function<void()> onArrived) {
    // The id is kept so that a capture or OnDisable can cancel the move. The callback checks
    // isGotoDeath, so a captured weapon never reports an arrival.
    fireMoveLtid = scene()
                       .tweens()
                       .MoveLocal(gameObject(), to, flyTime)
                       .OnComplete([this, done = std::move(onArrived)] {
                           if (!isGotoDeath && done)
                               done();
                       })
                       .id();
}

void BaseWeapon::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isGotoDeath || isDeath || !other.gameObject().CompareTag("Player"))
        return;
    auto* victim = other.gameObject().GetComponent<WeaponHolder>();
    WeaponHolder* owner = playerController.Get();
    if (!victim || victim == owner)
        return;
    // Reported before the detonation, which puts the weapon back under the hand and hides it.
    victim->OnWeaponTouch(WeaponTouch{owner, atk, curAddtional, transform().position()});
    // A shield holder sets off no detonation, so the flight isn't ended here.
    if (!victim->HoldsPassive(PasstiveSkillType::BlackHoleShield))
        SetUpWeaponDetonate(explosionStayTime);
}

void BaseWeapon::SetUpWeaponDetonate(float stayTime) {
    // A flight that already ended (a time-out before the landing) sets nothing off.
    if (isDeath || fx_OnHitPlayer == FxType::None)
        return;
    if (FxManager* manager = FxManager::Instance()) {
        // Parented beside the weapon, not under it, because the weapon is hidden a moment later.
        engine::GameObject* fx =
            manager->PlayFx(fx_OnHitPlayer, transform().position(), gameObject().parent(), stayTime);
        Explosion* explosion = fx ? fx->GetComponent<Explosion>() : nullptr;
        // Arm passes on the owner and damage before ToExplosion sets it off; without an owner the
        // effect plays unarmed.
        if (WeaponHolder* owner = playerController.Get(); explosion && owner) {
            explosion->Arm(*owner, atk);
            explosion->ToExplosion();
        }
    }
    DisableOnHit();
}

void BaseWeapon::CloseThrow() {
    if (!isMultLast)
        return;
    // Cleared before the owner is called, so the throw can't be reported twice.
    isMultLast = false;
    if (WeaponHolder* owner = playerController.Get())
        owner->OnThrowEnded();
}

void BaseWeapon::EndTrail() {
    if (Fx* trail = fxFire.Get())
        trail->FxDestory();
    // Makes a second call harmless; several endings and OnDisable all come through here.
    fxFire.Reset();
}

void BaseWeapon::BackToHand() {
    const WeaponHolder* owner = playerController.Get();
    if (engine::GameObject* hand = owner ? owner->WeaponHand() : nullptr)
        gameObject().SetParent(hand, false);
    gameObject().SetActive(false);
}

void BaseWeapon::DisableOnHit() {
    if (isDeath)
        return;
    isDeath = true;
    // Cancels the pending time-out, which could otherwise fire into a later flight of this
    // instance.
    ResetState();
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
    if (engine::SpriteRenderer* r = thisRenderer())
        r->color.a = 1.0f;
    CloseThrow();
    EndTrail();
    BackToHand();
}

void BaseWeapon::DisableTimeOut() {
    if (isDeath)
        return;
    isDeath = true;
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
    CloseThrow();
    EndTrail();
    // Only a visible weapon gets the fade; a hidden one goes straight back under the hand.
    if (gameObject().activeInHierarchy()) {
        OnTimeOut();
    } else if (const WeaponHolder* owner = playerController.Get(); owner && owner->WeaponHand()) {
        gameObject().SetParent(owner->WeaponHand(), false);
    }
}

void BaseWeapon::OnTimeOut() {
    StartRoutine(Fade());
}

engine::Routine BaseWeapon::Fade() {
    engine::SpriteRenderer* r = thisRenderer();
    const float a0 = r ? r->color.a : 1.0f;
    // Fixed once, so the target doesn't run away as the scale grows.
    const glm::vec3 s1 = transform().localScale() * kFadeGrowth;
    float t = 0.0f;
    while (t < kFadeLimit) {
        // Looked up again each frame, since the renderer may disappear while the routine is
        // suspended.
        if (engine::SpriteRenderer* sprite = thisRenderer())
            sprite->color.a = glm::mix(a0, 0.0f, t);
        // Blends from the current scale, not the starting one, so the growth builds on itself from
        // frame to frame.
        transform().SetLocalScale(glm::mix(transform().localScale(), s1, t));
        co_await engine::NextFrame{};
        t += kFadeRate * engine::Time::DeltaTime();
    }
    // The instance is reused, so the fade must not leave it half transparent.
    if (engine::SpriteRenderer* sprite = thisRenderer())
        sprite->color.a = a0;
    BackToHand();
}

void BaseWeapon::DisableKnifAtBlackHole() {
    if (isGotoDeath)
        return;
    isGotoDeath = true;
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
    // Stops the flight so the weapon shrinks where it was caught. isDeath stays false until then,
    // or DisableOnHit would return without cleaning up.
    scene().tweens().Cancel(fireMoveLtid);
    scene()
        .tweens()
        .Scale(gameObject(), glm::vec3(0.0f), kCaptureSeconds)
        .OnComplete([ref = engine::WeakRef<BaseWeapon>(this)] {
            // The weapon may be gone by the time the shrink ends, hence the weak reference.
            if (BaseWeapon* w = ref.Get())
                w->DisableOnHit();
        });
}

void BaseWeapon::Stop2Reset() {
    ResetState();
    // Also drops a running capture shrink, whose callback would otherwise end the weapon after the
    // reset. The owner gets no OnThrowEnded from here.
    scene().tweens().CancelAll(gameObject());
    if (engine::Rigidbody2D* body = gameObject().GetComponent<engine::Rigidbody2D>())
        body->SetSimulated(false);
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
    if (engine::SpriteRenderer* r = thisRenderer())
        r->color.a = 1.0f;
    EndTrail();
    transform().SetPosition(glm::vec3(0.0f));
    gameObject().SetActive(false);
}

void BaseWeapon::Update() {
    if (aniState_ != WeaponAniState::Flying || isDeath || isGotoDeath)
        return;
    spinClock_ += engine::Time::DeltaTime();
    // A long frame catches up: 0.2 s gives two steps and carries 0.04 s over to the next frame.
    while (spinClock_ >= kSpinPeriod) {
        spinClock_ -= kSpinPeriod;
        Rotate();
    }
}

void BaseWeapon::OnDisable() {
    // Disabling drops the carried effect and puts `atk` back to 1, so each throw has to set its
    // effect again.
    SetAdditional(AdditionalEffect::None);
    scene().tweens().Cancel(fireMoveLtid);
    EndTrail();
}

engine::Collider2D* BaseWeapon::thisCollider() {
    // Looked up on first use and again if the reference has died; callers must expect null.
    if (!collider_) {
        if (engine::GameObject* trigger = gameObject().Find("Trigger"))
            collider_ = trigger->GetComponent<engine::Collider2D>();
    }
    return collider_.Get();
}

void BaseWeapon::SetThisRenderer(engine::SpriteRenderer* renderer) {
    // Takes precedence over the lookup in thisRenderer for as long as the renderer lives.
    renderer_ = renderer;
}

engine::SpriteRenderer* BaseWeapon::thisRenderer() {
    if (!renderer_)
        renderer_ = gameObject().GetComponent<engine::SpriteRenderer>();
    return renderer_.Get();
}
