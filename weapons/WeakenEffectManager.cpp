/*
 * Darkens or fogs the human player's view for a fixed time; for bots the calls return without
 * effect. SetWeakPassiveEffect ends a different effect and the passive skill held before, switches
 * the overlay or the particles on and shows the icon. SetDark and SetFogEffect each start a timer
 * that calls the same method with false, which also clears _curWeakPassiveEffect if it still names
 * that effect. A game over, a disable or a newly gained passive skill ends them early through
 * CloseAllWeakenEffect.
 */
#include "weapons/WeakenEffectManager.h"

#include "common/GameContext.h"
#include "common/WeaponHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteAssets.h"
#include "weapons/PlaySkillManager.h"

#include <SDL.h>

namespace {
// The icon's countdown outlasts the effect a little so it never empties first.
constexpr float kWeatherIconSlack = 0.3f;
// Above the arena and the characters; light enough that the player's own character shows through.
constexpr int kFogOrder = 40;
// At 14 puffs a second this gives the fog about 35 puffs from the start.
constexpr float kFogPrewarmSeconds = 2.5f;
}  // namespace

// The table is indexed by the effect's number, so each row must stand at the position of its own
// effect.
WeakenEffectManager::WeakenEffectManager()
    : skillInfo{{EffectType::None, 0.0f, 0},
                {EffectType::Dark, 10.0f, 0},
                {EffectType::Fog, 10.0f, 0},
                {EffectType::Hail, 10.0f, 0}} {}

WeakenEffectManager& WeakenEffectManager::Build(engine::Scene& scene, engine::GameObject& root) {
    auto& manager = root.AddComponent<WeakenEffectManager>();
    engine::GameObject& light = scene.CreateObject("lightInDark", &root);
    auto& overlay = light.AddComponent<engine::DarknessOverlay>();
    overlay.radius = kDarkRadius;
    overlay.softness = 0.45f;
    overlay.color = engine::Color{0.01f, 0.01f, 0.05f, 0.9f};
    light.SetActive(false);
    manager.lightInDark = &overlay;

    engine::GameObject& fogObject = scene.CreateObject("fog", &root);
    auto& particles = fogObject.AddComponent<engine::ParticleSystem2D>();
    particles.sprite = engine::SpriteAssets::Get("Effects/fog_puff");
    // Puffs live 6.5 s on average, so about 14 x 6.5 = 91 are alive at once and at most about 14 x
    // 8 = 112, under the cap of 160.
    particles.emissionRate = 14.0f;
    particles.maxParticles = 160;
    particles.lifetimeMin = 5.0f;
    particles.lifetimeMax = 8.0f;
    particles.startSizeMin = 5.0f;
    particles.startSizeMax = 9.0f;
    particles.endSizeFactor = 1.4f;
    particles.color = engine::Color{0.86f, 0.9f, 0.95f, 0.55f};
    particles.fadeIn = 0.3f;
    particles.fadeOut = 0.4f;
    particles.velocityMin = {-0.6f, -0.25f};
    particles.velocityMax = {0.6f, 0.25f};
    particles.angularVelocityMin = -0.2f;
    particles.angularVelocityMax = 0.2f;
    particles.shapeSize = {30.0f, 18.0f};
    particles.sortingOrder = kFogOrder;
    fogObject.SetActive(false);
    manager.fog = &particles;
    return manager;
}

// Also false while no holder is known, so code behind this test may use playerController without a
// check of its own.
bool WeakenEffectManager::IsHuman() const {
    const WeaponHolder* pc = playerController.Get();
    return pc && pc->IsHuman();
}

float WeakenEffectManager::TimeOf(EffectType effect) const {
    const auto row = static_cast<std::size_t>(effect);
    return row < skillInfo.size() ? skillInfo[row].DefaultTime : 0.0f;
}

void WeakenEffectManager::SetWeakPassiveEffect(EffectType effect) {
    if (!IsHuman())
        return;
    const auto row = static_cast<std::size_t>(effect);
    if (row >= skillInfo.size())
        return;
    // Both calls below hide the icon, so they must precede ShowWeather. Asking for the current
    // effect again skips them and just restarts its time.
    if (effect != _curWeakPassiveEffect) {
        if (_curWeakPassiveEffect != EffectType::None)
            CloseAllWeakenEffect();
        if (auto* skills = gameObject().GetComponent<PlaySkillManager>())
            skills->CloseAllGainPassiveSkill();
    }
    _curWeakPassiveEffect = effect;
    if (effect == EffectType::Fog)
        SetFogEffect(true);
    else if (effect == EffectType::Dark)
        SetDark(true);
    if (effect != EffectType::None)
        playerController->Context().services.skillIcons->ShowWeather(effect,
                                                                     TimeOf(effect) + kWeatherIconSlack);
}

// Switches both off without asking which one is on: SetDark lifts only an active overlay and
// SetFogEffect just stops the emission. It does not call PlaySkillManager back, so the two
// managers can close each other without looping.
void WeakenEffectManager::CloseAllWeakenEffect() {
    if (!IsHuman())
        return;
    playerController->Context().services.skillIcons->HideSkill();
    SetDark(false);
    SetFogEffect(false);
}

void WeakenEffectManager::SetDark(bool state) {
    if (!IsHuman())
        return;
    engine::TweenManager& tweens = scene().tweens();
    // The lift tween is cancelled too; otherwise the end of an earlier lift would hide darkness
    // that has just been renewed.
    tweens.Cancel(ltdSetDark);
    tweens.Cancel(ltdCloseDark);
    ltdSetDark = ltdCloseDark = 0;
    engine::DarknessOverlay* light = lightInDark.Get();
    if (state) {
        if (light) {
            light->radius = kDarkRadius;
            light->gameObject().SetActive(true);
        }
        ltdSetDark =
            tweens.DelayedCall(&gameObject(), TimeOf(EffectType::Dark), [this] { SetDark(false); }).id();
        return;
    }
    // Darkness ends by running the radius from kDarkRadius to kLiftedRadius, and the overlay is
    // hidden only when that is done. An inactive overlay is skipped, so closing Fog alone starts
    // no lift.
    if (light && light->gameObject().activeSelf()) {
        ltdCloseDark = tweens.Value(&gameObject(), kDarkRadius, kLiftedRadius, kLiftSeconds)
                           .OnUpdate([this](float r) {
                               if (engine::DarknessOverlay* l = lightInDark.Get())
                                   l->radius = r;
                           })
                           .OnComplete([this] {
                               if (engine::DarknessOverlay* l = lightInDark.Get())
                                   l->gameObject().SetActive(false);
                           })
                           .id();
    }
    // Cleared as the lift starts, not when it ends, so Dark gained during the lift counts as a new
    // effect.
    if (_curWeakPassiveEffect == EffectType::Dark)
        _curWeakPassiveEffect = EffectType::None;
}

void WeakenEffectManager::SetFogEffect(bool state) {
    if (!IsHuman())
        return;
    engine::TweenManager& tweens = scene().tweens();
    tweens.Cancel(ltIdSetFog);
    ltIdSetFog = 0;
    engine::ParticleSystem2D* particles = fog.Get();
    if (state) {
        if (particles) {
            particles->gameObject().SetActive(false);
            particles->gameObject().SetActive(true);
            // Fog rolls in within moments instead of building up puff by puff.
            particles->Simulate(kFogPrewarmSeconds);
        }
        ltIdSetFog =
            tweens.DelayedCall(&gameObject(), TimeOf(EffectType::Fog), [this] { SetFogEffect(false); }).id();
        return;
    }
    // Live puffs drift out on their own; only the emission stops.
    if (particles)
        particles->Stop();
    if (_curWeakPassiveEffect == EffectType::Fog)
        _curWeakPassiveEffect = EffectType::None;
}

void WeakenEffectManager::Start() {
    OnEnable();
}

void WeakenEffectManager::OnEnable() {
    gameOver_.SetListening(true);
    ListenGameOver();
}

void WeakenEffectManager::ListenGameOver() {
    if (!playerController)
        playerController = gameObject().GetComponent<WeaponHolder>();
    gameOver_.Follow(*this, playerController.Get(), [this] { CloseAllWeakenEffect(); });
}

void WeakenEffectManager::OnDisable() {
    gameOver_.SetListening(false);
    if (!IsHuman())
        return;
    CloseAllWeakenEffect();
    // SetFogEffect leaves live puffs drifting, so the fog object is hidden here to take them away
    // at once.
    if (engine::ParticleSystem2D* particles = fog.Get())
        particles->gameObject().SetActive(false);
}

void WeakenEffectManager::Update() {
    // Comes before the IsHuman test, which needs the holder that this call looks up. At most one
    // effect is taken per frame, B before N.
    ListenGameOver();
    if (!IsHuman())
        return;
    const engine::Input* input = playerController->Context().input;
    if (!input)
        return;
    if (input->KeyDown(SDL_SCANCODE_B))
        SetWeakPassiveEffect(EffectType::Dark);
    else if (input->KeyDown(SDL_SCANCODE_N))
        SetWeakPassiveEffect(EffectType::Fog);
}
