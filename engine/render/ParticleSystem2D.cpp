/*
 * Moves, ages, emits and draws particles. Update and Simulate both go through Step, which advances
 * the live particles, removes the expired ones and only then emits, so freed places can be
 * refilled at once and new particles start at age zero. Draw changes no particle; it works out
 * size and alpha from age.
 */
#include "engine/render/ParticleSystem2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Accepts the bounds in either order. Equal bounds draw no random number, so giving a range some
// width shifts the random sequence for what follows.
float Between(float a, float b) {
    return a == b ? a : Random::Range(std::min(a, b), std::max(a, b));
}
}  // namespace

void ParticleSystem2D::Attached() {
    scene().Kept<ParticleSystem2D>().Add(*this);
}

ParticleSystem2D::~ParticleSystem2D() {
    if (attachedToObject())
        scene().Kept<ParticleSystem2D>().Remove(*this);
}

void ParticleSystem2D::Play() {
    emitting_ = true;
}

void ParticleSystem2D::Stop() {
    emitting_ = false;
    pending_ = 0.0f;
}

void ParticleSystem2D::Clear() {
    particles_.clear();
    pending_ = 0.0f;
}

void ParticleSystem2D::Restart() {
    Clear();
    Play();
}

void ParticleSystem2D::OnEnable() {
    if (playOnEnable)
        Restart();
}

void ParticleSystem2D::OnDisable() {
    Clear();
    emitting_ = false;
}

void ParticleSystem2D::Emit(int count) {
    const glm::vec3 origin = transform().position();
    // The cap ends the loop early and the surplus is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = glm::vec2(origin) +
                     glm::vec2(Between(-0.5f, 0.5f) * shapeSize.x, Between(-0.5f, 0.5f) * shapeSize.y);
        p.velocity = {Between(velocityMin.x, velocityMax.x), Between(velocityMin.y, velocityMax.y)};
        // The floor keeps the divisions by lifetime in AlphaAt and Draw away from zero.
        p.lifetime = std::max(1e-3f, Between(lifetimeMin, lifetimeMax));
        p.size = Between(startSizeMin, startSizeMax);
        p.rotation = Between(0.0f, 360.0f);
        p.angularVelocity = Between(angularVelocityMin, angularVelocityMax);
        particles_.push_back(p);
    }
}

void ParticleSystem2D::Update() {
    Step(Time::DeltaTime());
}

void ParticleSystem2D::Simulate(float seconds, float step) {
    // The floor makes sure t advances. The last step is cut to fit: 0.12 s at 0.05 runs 0.05, 0.05
    // and 0.02.
    step = std::max(step, 1e-3f);
    for (float t = 0.0f; t < seconds; t += step)
        Step(std::min(step, seconds - t));
}

void ParticleSystem2D::Step(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_ && emissionRate > 0.0f) {
        // pending_ carries the fraction between steps. At 10 a second and steps of 0.05 s it gains
        // 0.5, so one particle comes out every second step.
        pending_ += emissionRate * dt;
        const int whole = static_cast<int>(pending_);
        pending_ -= static_cast<float>(whole);
        Emit(whole);
    }
}

// The two fades are combined by taking the lower value. With 0.2 in and 0.3 out, t = 0.1 and t =
// 0.85 both give 0.5.
float ParticleSystem2D::AlphaAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float a = 1.0f;
    if (fadeIn > 0.0f && t < fadeIn)
        a = t / fadeIn;
    if (fadeOut > 0.0f && t > 1.0f - fadeOut)
        a = std::min(a, (1.0f - t) / fadeOut);
    return std::clamp(a, 0.0f, 1.0f);
}

void ParticleSystem2D::Draw(Renderer& renderer, const Camera2D& camera) {
    const float ppu = camera.pixelsPerUnit();
    const TextureView* disc = sprite ? nullptr : renderer.SoftDisc();
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size runs linearly from 1 to endSizeFactor times the start size: with a factor of 3,
        // half-way gives 2.
        const float side = p.size * (1.0f + (endSizeFactor - 1.0f) * t) * ppu;
        if (side < 0.5f)
            continue;
        const glm::vec2 at = camera.WorldToScreen(glm::vec3(p.position, 0.0f));
        QuadDraw q;
        q.dst = {at.x - side * 0.5f, at.y - side * 0.5f, side, side};
        q.pivot = {side * 0.5f, side * 0.5f};
        // The default blob is round, so turning it would only cost time.
        q.angle = sprite ? p.rotation : 0.0f;
        q.color = color;
        q.color.a *= AlphaAt(p);
        if (sprite) {
            renderer.DrawSprite(*sprite, q);
        } else if (disc) {
            renderer.DrawTexture(*disc, q);
        }
    }
}

}  // namespace engine
