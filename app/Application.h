#pragma once
// Application: the `ringblade` program's run: sets up the engine, builds the scene and runs the frame
// loop in a window or headless until the player quits or --frames runs out.

#include "app/CommandLine.h"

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
    void RunHeadless();

    Options options_;
};

}  // namespace app
