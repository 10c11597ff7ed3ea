/*
 * Passes fullscreen and vsync settings on to the window and the SDL renderer, and caps the frame
 * rate by sleeping off what a frame leaves of its time slot.
 */
#include "app/WindowDisplay.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace app {

WindowDisplay::WindowDisplay(engine::Window& window, SDL_Renderer* renderer)
    : window_(&window), renderer_(renderer) {}

bool WindowDisplay::IsFullscreen() {
    return window_->fullscreen();
}

void WindowDisplay::SetFullscreen(bool on) {
    window_->SetFullscreen(on);
    window_->SaveState();
}

void WindowDisplay::SetVsync(bool on) {
    if (renderer_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
        engine::Log::Warning("cannot change vertical sync: {}", SDL_GetError());
}

void WindowDisplay::SetFrameCap(int fps) {
    frameCap_ = fps > 0 ? fps : 0;
}

void WindowDisplay::Pace(Uint64 frameStart) const {
    if (frameCap_ <= 0)
        return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    const double left = 1.0 / frameCap_ - spent;
    // At a cap of 50 with 12.5 ms spent, 7.5 ms are left and the cast truncates them to a 7 ms
    // delay; a remainder of 1 ms or less is not slept.
    if (left > 0.001)
        SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

}  // namespace app
