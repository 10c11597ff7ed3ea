#pragma once
// Application: the `ringblade` program's run: sets up the engine, builds the scene and runs the frame
// loop in a window or headless until the player quits or --frames runs out.

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/EmbeddedService.h"

#include <filesystem>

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
    /// Data folder, assets, settings file and stored settings; false when the game cannot run.
    bool SetUp();
    void TearDown();
    bool RunWindowed();
    void RunHeadless();

    Options options_;
    std::filesystem::path dataDir_;
    AppSettings settings_;
    EmbeddedService embedded_;
};

}  // namespace app
