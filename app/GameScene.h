#pragma once
// GameScene: assembles the single game scene from the templates and the scene values: the camera,
// the arena floor and its four walls, the match controller with its tables and per-frame driver,
// the human's character and the parents of the bots and of flying weapons.

#include "engine/core/Scene.h"

class GameManager;

namespace app {

struct GameSceneObjects {
    GameManager* gameManager = nullptr;
};

struct GameSceneOptions {
    /// Tests of the food field build their own, with their own values.
    bool foodField = true;
};

GameSceneObjects BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});

}  // namespace app
