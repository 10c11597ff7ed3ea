#pragma once
// PlatformServices: starts the desktop's platform services with the run: the haptics switch, the
// game-services sign-in (silent, at start) with the achievements the profile unlocks, and a timer
// that tries the waiting game-services reports again (and a failed sign-in) while the game runs.

#include "engine/core/Component.h"

struct GameContext;

namespace engine {
class Scene;
}

class PlatformServices : public engine::Component {
  public:
    static PlatformServices& Build(engine::Scene& scene, GameContext& context);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    double nextTry_ = 0.0;
};
