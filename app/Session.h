#pragma once
// Session: the live parts of one run of the game, in the order they are torn down backwards: the
// scene, its frame loop, background work, physics, rendering, the UI, input and audio, then the
// content (the game scene or the engine demo); the screen stack and the game context the features
// share outlive the scene.
// The windowed and headless runners drive it by frames.

#include "app/CommandLine.h"
#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BackgroundWork.h"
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
#include <string>

class GameManager;
class FPSDisplay;

namespace app {

class Session {
  public:
    /// `window` is null for headless runs; `headlessSize` is the drawn frame of a headless screenshot.
    Session(const Options& options, SDL_Window* window, glm::ivec2 headlessSize);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// False when the renderer could not be created.
    bool ok() const { return renderer_ != nullptr; }
    void HandleEvent(const SDL_Event& event);
    void Frame(double realDelta);
    bool SaveScreenshot(const std::filesystem::path& file);
    /// One line on how the run stands: the mode, the state and everyone's score (the same for every
    /// run with the same seed and input).
    std::string Summary() const;

    engine::Scene& scene() { return scene_; }
    engine::Input& input() { return input_; }
    engine::UiSystem& ui() { return ui_; }
    engine::Renderer& renderer() { return *renderer_; }
    GameManager* gameManager() const { return gameManager_; }
    GameContext& context() { return context_; }
    /// Frames run so far.
    long frames() const { return frames_; }
    engine::ScreenStack& screens() { return screens_; }

  private:
    void BuildContent();
    void FillContext();
    void RoutePointer(const engine::PointerEvent& event);
    void StartRequestedMatch();

    const Options& options_;
    // The scene's objects reach the context and the screen stack until the scene is gone.
    engine::ScreenStack screens_;
    GameContext context_;
    engine::Scene scene_;
    engine::FrameLoop loop_{scene_};
    engine::BackgroundWork background_;
    engine::PhysicsWorld2D physics_{scene_, &loop_};
    std::unique_ptr<engine::Renderer> renderer_;
    engine::UiSystem ui_{scene_};
    engine::Input input_;
    engine::AudioSystem audio_;
    GameManager* gameManager_ = nullptr;
    FPSDisplay* fps_ = nullptr;
    long frames_ = 0;
};

}  // namespace app
