#pragma once
// Application: the `ringblade` program's run: sets up the engine, builds the scene and runs the frame
// loop in a window or headless until the player quits or --frames runs out. With --screenshot the
// last frame is saved as PNG before quitting (headless runs draw it with the software renderer).

#include "app/CommandLine.h"

#include <filesystem>

namespace engine {
class Scene;
class UiSystem;
}  // namespace engine

namespace app {

class Application {
  public:
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs to the end; returns the process exit code.
    int Run();

  private:
    bool RunWindowed();
    bool RunWindowLoop();
    bool RunHeadless();
    void BuildScene(engine::Scene& scene);
    std::filesystem::path DataDir() const;

    Options options_;
};

}  // namespace app
