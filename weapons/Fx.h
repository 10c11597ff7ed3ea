#pragma once
// Fx: a short-lived effect in the arena (a hit flash, a puff, an explosion), played and pooled by the
// FxManager. When shown it plays its sound (if any) and, with `growSeconds` set, grows from
// `growFrom` to `growTo` times its size while its pictures fade out. `FxDestory` ends an effect that
// was played without a play time; a plain Fx has nothing to end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "weapons/FxType.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

class Fx : public engine::Component {
  public:
    explicit Fx(FxType type = FxType::None) : fxType(type) {}

    FxType fxType;
    /// One-shot sound played each time the effect shows ("" for none).
    std::string audioSource;
    float growSeconds = 0.0f;
    glm::vec3 growFrom{1.0f};
    glm::vec3 growTo{1.0f};
    /// Whether the pictures fade out while it grows (a flash), or stay (an area that lasts).
    bool growFades = true;

    virtual void FxDestory() {}

    void OnEnable() override;
    void Update() override;

  private:
    struct Picture {
        engine::WeakRef<engine::SpriteRenderer> renderer;
        float alpha = 1.0f;
    };
    std::vector<Picture> pictures_;
    float age_ = 0.0f;
};
