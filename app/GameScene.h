#pragma once
// GameScene: assembles the single game scene from the templates and the scene values: the camera,
// the arena floor, its four walls and its obstacles, the match controller with its tables and
// per-frame driver, the human's character and controls, the parents of the bots and of flying
// weapons, and each feature through its builder, all sharing the run's context.

#include "engine/core/Scene.h"

class GameManager;
struct GameContext;

namespace app {

struct GameSceneObjects {
    GameManager* gameManager = nullptr;
};

struct GameSceneOptions {
    /// Tests of the food field build their own, with their own values.
    bool foodField = true;
    /// The analytics records in the data folder (tests without a data folder leave them out).
    bool analytics = true;
};

GameSceneObjects BuildGameScene(engine::Scene& scene, GameContext& context,
                                const GameSceneOptions& options = {});

}  // namespace app
