#pragma once
// WindowDisplay: the window and frame pacing as the settings panel sees them: fullscreen (remembered
// in window.json at once, so a crash keeps the choice), vsync and the frame cap. The frame loop asks
// it how long to wait after each frame.

#include "common/MatchServices.h"

#include <SDL.h>

namespace engine {
class Window;
}

namespace app {

class WindowDisplay : public IDisplay {
  public:
    WindowDisplay(engine::Window& window, SDL_Renderer* renderer);

    bool HasWindow() override { return true; }
    bool IsFullscreen() override;
    void SetFullscreen(bool on) override;
    void SetVsync(bool on) override;
    void SetFrameCap(int fps) override;

    /// Waits out the rest of the frame when a cap is set (`frameStart` from SDL_GetPerformanceCounter).
    void Pace(Uint64 frameStart) const;
    int frameCap() const { return frameCap_; }

  private:
    engine::Window* window_;
    SDL_Renderer* renderer_;
    int frameCap_ = 0;
};

}  // namespace app
