#pragma once
// Window: the game's resizable SDL window. It remembers its windowed size and fullscreen flag in a
// state file (when one is given) and turns the close button into a quit request; the owner toggles
// fullscreen on the key the player bound for it. Every SDL event it pumps is also passed to onEvent, where
// input systems attach. Text input starts off; widgets turn it on while they are being edited.

#include "engine/render/SdlHandles.h"
#include "engine/render/WindowState.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Window {
  public:
    struct Settings {
        std::string title = "Ringblade";
        /// Where the size is remembered; empty: not remembered.
        std::filesystem::path stateFile;
        /// Size when nothing is remembered.
        int width = 1280;
        int height = 720;
        bool hidden = false;
        /// Fullscreen or not, whatever was remembered; the choice is remembered in turn.
        std::optional<bool> fullscreen;
    };

    /// Opens the window (starting SDL video); null with an error log on failure.
    static std::unique_ptr<Window> Open(const Settings& settings);

    struct Key {
      private:
        friend class Window;
        Key() = default;
    };
    Window(Key, Settings settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_.get(); }
    /// Size in window coordinates (the unit of mouse and touch positions).
    glm::ivec2 size() const;
    /// Drawable size in pixels.
    glm::ivec2 pixelSize() const;
    /// Drawable pixels per window coordinate (above 1 on high-density displays).
    float pixelDensity() const;

    bool fullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    /// Handles every pending event (close, size changes) and passes each to onEvent.
    void PumpEvents();
    /// Handles one event as PumpEvents does.
    void HandleEvent(const SDL_Event& event);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    /// The size and flag that will be remembered.
    WindowState state() const { return state_; }
    /// Writes the state file now (also done when the window closes).
    bool SaveState() const;

    std::function<void(const SDL_Event&)> onEvent;

  private:
    Settings settings_;
    SdlWindowPtr window_;
    WindowState state_;
    bool videoStarted_ = false;
    bool quit_ = false;
};

}  // namespace engine
