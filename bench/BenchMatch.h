#pragma once
// BenchMatch: the game scene built the way the program builds it (real tables, real physics, real
// stored settings in a temporary folder, seeded), for benchmarks. The counts of characters and food
// pellets can be raised here only: extra characters join the roster as the controller's own spawn
// would add them, and the food field is built with the asked-for pellet count.

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class GameManager;
class PlayerController;

namespace bench {

struct MatchShape {
    /// Characters in the roster, the human included; empty: the controller's own draw.
    std::optional<int> characters;
    /// Food pellets; empty: the shipped scene value.
    std::optional<int> pellets;
    /// Every character steers along a slowly turning course instead of its bot brain.
    bool wander = false;
    std::uint64_t seed = 1;
};

class BenchMatch {
  public:
    /// `window`: draw into it (its renderer without vsync); null: the null renderer, as headless runs.
    explicit BenchMatch(const MatchShape& shape, SDL_Window* window = nullptr);
    ~BenchMatch();
    BenchMatch(const BenchMatch&) = delete;
    BenchMatch& operator=(const BenchMatch&) = delete;

    void Frame(double realDelta) { loop_.Frame(realDelta); }
    engine::FrameLoop& loop() { return loop_; }
    engine::Scene& scene() { return scene_; }
    engine::PhysicsWorld2D& physics() { return physics_; }
    engine::Renderer& renderer() { return *renderer_; }
    GameManager& gameManager() { return *gm_; }
    const std::vector<PlayerController*>& characters() const { return characters_; }

    /// The course a wandering character takes at fixed step `step`: a unit direction in the plane.
    static glm::vec2 WanderDirection(long step, std::size_t index);

  private:
    void AddCharacters(int total);

    std::filesystem::path data_;
    engine::ScreenStack screens_;
    engine::AudioSystem audio_;
    engine::Input input_;
    GameContext context_;
    engine::Scene scene_;
    engine::FrameLoop loop_{scene_};
    engine::PhysicsWorld2D physics_{scene_, &loop_};
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::UiSystem> ui_;
    GameManager* gm_ = nullptr;
    std::vector<PlayerController*> characters_;
};

}  // namespace bench
