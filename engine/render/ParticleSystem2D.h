#pragma once
// ParticleSystem2D: a simple emitter for fog, dust and sparks. While playing it emits `emissionRate`
// particles a second from a box of `shapeSize` around its object (world space), each living a random
// lifetime with a random velocity and size; size scales towards endSizeFactor and alpha fades in and
// out over each life. Stop() ends emission and lets live particles finish; Clear() removes them;
// Restart() does both and plays again. Enabling the object restarts it when playOnEnable is set, so
// hiding and showing it starts afresh. Simulated in Update with the engine's Random, so seeded runs
// repeat exactly.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Renderer;
class Camera2D;

class ParticleSystem2D : public Component {
  public:
    struct Particle {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
    };

    /// Null draws a soft round blob.
    std::shared_ptr<Sprite> sprite;
    float emissionRate = 10.0f;
    int maxParticles = 500;
    float lifetimeMin = 1.0f;
    float lifetimeMax = 2.0f;
    /// World units.
    float startSizeMin = 0.5f;
    float startSizeMax = 1.0f;
    float endSizeFactor = 1.0f;
    Color color{1, 1, 1, 1};
    /// Fractions of each life spent fading in and out.
    float fadeIn = 0.2f;
    float fadeOut = 0.3f;
    glm::vec2 velocityMin{-0.5f, -0.5f};
    glm::vec2 velocityMax{0.5f, 0.5f};
    float angularVelocityMin = 0.0f;
    float angularVelocityMax = 0.0f;
    glm::vec2 shapeSize{0.0f};
    bool playOnEnable = true;
    int sortingOrder = 0;

    void Play();
    /// Stops emitting; live particles run out their lives.
    void Stop();
    void Clear();
    void Restart();
    /// Emits `count` particles now, playing or not (up to maxParticles alive).
    void Emit(int count);

    /// Runs the simulation ahead by `seconds` in steps (fog that is already there when shown).
    void Simulate(float seconds, float step = 0.05f);

    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Alpha multiplier of a particle at this point of its life.
    float AlphaAt(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Renderer& renderer, const Camera2D& camera);

    ~ParticleSystem2D() override;

  protected:
    void Attached() override;

  private:
    void Step(float dt);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float pending_ = 0.0f;
};

}  // namespace engine
