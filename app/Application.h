#pragma once
// Application: the `ringblade` program's run: sets up the data folder, assets, settings, the service
// addresses, the stored settings and the profile, then runs a Session in a window or headless until
// the player quits or --frames runs out. With --screenshot the last frame is saved as PNG before
// quitting (headless runs draw it with the software renderer).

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
    bool MakeTemporaryDataDir();
    bool RunWindowed();
    bool RunWindowLoop();
    bool RunHeadless();
    /// `ringblade sim`: the matches, their lines and the summary on standard output.
    bool RunSimulation();

    Options options_;
    std::filesystem::path dataDir_;
    AppSettings settings_;
    EmbeddedService embedded_;
    /// The simulator's data folder when none was given, removed at the end of the run.
    std::filesystem::path temporaryDataDir_;
};

}  // namespace app
