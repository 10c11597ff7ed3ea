#pragma once
// FxManager: plays the arena's short-lived effects and keeps one pool of idle copies per effect type,
// so a hit reuses an effect instead of building one. An effect played with a play time goes back to
// its pool by itself after that time; one played without stays until something ends it. The last
// manager created is the instance.

#include "common/GameContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "weapons/FxType.h"

#include <glm/vec3.hpp>

#include <map>
#include <utility>
#include <vector>

namespace engine {
class AudioSystem;
class GameObject;
}  // namespace engine

class FxManager : public engine::Component {
  public:
    using TemplateList = std::vector<std::pair<FxType, engine::Template>>;

    explicit FxManager(TemplateList templates, GameContext* context = nullptr);
    ~FxManager() override;

    static FxManager* Instance();
    /// Builds the manager with the shipped effects (scene data "Effects").
    static FxManager& Build(engine::Scene& scene, GameContext& context);

    /// An effect of `fxType` at `position` under `parent` (kept there), returned to its pool after
    /// `playTime` seconds when that is positive. Null, with an error logged, for a type without a
    /// template.
    engine::GameObject* PlayFx(FxType fxType, glm::vec3 position, engine::GameObject* parent, float playTime);

    /// Idle copies of `fxType` waiting in its pool.
    std::size_t IdleCount(FxType fxType) const;
    engine::AudioSystem* Audio() const { return context_ ? context_->audio : nullptr; }

  private:
    void ReturnToPool(FxType fxType, const engine::WeakRef<engine::GameObject>& ref);

    std::map<FxType, std::vector<engine::WeakRef<engine::GameObject>>> fxPool;
    TemplateList fxTemplates;
    std::map<FxType, engine::Template> templateMap;
    GameContext* context_ = nullptr;
};
