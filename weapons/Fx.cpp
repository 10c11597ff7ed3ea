/*
 * Restarts an effect each time its object is enabled, then grows and fades it frame by frame.
 * OnEnable resets the age, plays the sound and puts scale and alpha back to their starting values;
 * Update advances the age and derives both from it until growSeconds is reached.
 */
#include "weapons/Fx.h"

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "weapons/FxManager.h"

#include <glm/glm.hpp>

#include <algorithm>

void Fx::OnEnable() {
    age_ = 0.0f;
    if (!audioSource.empty()) {
        // The audio system plays nothing while the sound volume is zero.
        const FxManager* manager = FxManager::Instance();
        if (engine::AudioSystem* audio = manager ? manager->Audio() : nullptr)
            audio->PlaySound(audioSource);
    }
    if (growSeconds <= 0.0f)
        return;
    // Alphas are recorded on the first showing only. After a fade they stand at 0, so recording
    // them again would leave a reused effect invisible.
    if (pictures_.empty()) {
        for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            pictures_.push_back({r, r->color.a});
    }
    transform().SetLocalScale(growFrom);
    for (Picture& p : pictures_) {
        if (engine::SpriteRenderer* r = p.renderer.Get())
            r->color.a = p.alpha;
    }
}

void Fx::Update() {
    if (growSeconds <= 0.0f || age_ >= growSeconds)
        return;
    age_ = std::min(growSeconds, age_ + engine::Time::DeltaTime());
    const float t = age_ / growSeconds;
    // Quick out, slow settle: the flash reads at once and lingers a little.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway through, t = 0.5 gives eased = 0.75, so growing from 0.4 to 1.2 already stands at
    // 1.0 while a fading picture is at half its alpha.
    transform().SetLocalScale(glm::mix(growFrom, growTo, eased));
    for (Picture& p : pictures_) {
        if (engine::SpriteRenderer* r = p.renderer.Get())
            r->color.a = growFades ? p.alpha * (1.0f - t) : p.alpha;
    }
}
