/*
 * Runs the frozen throw's trail from muzzle puff to impact burst, and aims the windmill's wind.
 * The puff, the burst and the detached trail each get their own delayed destruction, because the
 * burst and the trail must outlive the effect that releases them. The windmill waits a moment
 * after being shown, then copies its rotation into the force and the particles.
 */
#include "weapons/FxFire.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/physics/AreaForce2D.h"
#include "engine/render/ParticleSystem2D.h"

#include <glm/glm.hpp>

void FxFire::DestroyLater(engine::GameObject& object, float seconds) {
    engine::Scene* owner = &scene();
    const engine::WeakRef<engine::GameObject> ref = &object;
    // The callback holds the scene and not this component, since FxDestory destroys the
    // component's object while these timers are still running.
    owner->tweens().DelayedCall(nullptr, seconds, [owner, ref] {
        if (engine::GameObject* o = ref.Get())
            owner->Destroy(*o);
    });
}

void FxFire::Start() {
    if (!muzzleParticle)
        return;
    engine::GameObject& muzzle = scene().Instantiate(muzzleParticle, &gameObject());
    muzzle.transform().SetLocalPosition(glm::vec3(0.0f));
    muzzle.SetActive(true);
    DestroyLater(muzzle, kMuzzleSeconds);
}

void FxFire::FxDestory() {
    if (hasCollided)
        return;
    hasCollided = true;
    const glm::vec3 here = transform().position();
    if (impactParticle) {
        engine::GameObject& impact = scene().Instantiate(impactParticle, nullptr);
        impact.transform().SetPosition(here);
        impact.SetActive(true);
        DestroyLater(impact, kImpactSeconds);
    }
    // The trail stays where it is and its particles run out.
    if (engine::GameObject* trail = projectileParticle.Get()) {
        // Detaching must come before the effect is destroyed, or the trail would go with its
        // parent.
        trail->SetParent(nullptr, true);
        for (auto* p : trail->GetComponentsInChildren<engine::ParticleSystem2D>(true))
            p->Stop();
        DestroyLater(*trail, kTrailSeconds);
    }
    projectileParticle.Reset();
    scene().Destroy(gameObject());
}

void FxWindmill::OnEnable() {
    Fx::OnEnable();
    // Drops a call left over from an earlier showing, so the delay counts from the latest one.
    CancelInvoke("AimWind");
    Invoke("AimWind", kAimDelay, [this] { AimWind(); });
}

void FxWindmill::AimWind() {
    auto* force = gameObject().GetComponent<engine::AreaForce2D>();
    if (!force)
        return;
    force->useGlobalAngle = true;
    // The angle is read once per showing; turning the effect afterwards does not turn the wind.
    force->forceAngle = transform().localEulerAngles().z;
    // The streaks blow the same way.
    const glm::vec2 dir = force->ForceDirection();
    gameObject().ForEachComponentInChildren<engine::ParticleSystem2D>(
        [dir](engine::ParticleSystem2D& p) {
            // The length of velocityMax is written back unchanged below, so aiming again on a
            // later showing keeps the same speed.
            const float speed = glm::length(p.velocityMax);
            p.velocityMin = dir * speed * 0.7f;
            p.velocityMax = dir * speed;
        },
        true);
}
