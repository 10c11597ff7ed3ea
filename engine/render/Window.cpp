/*
 * Owns the SDL window together with its share of the video subsystem. Open starts video, settles
 * the starting size and mode, and creates the window; PumpEvents then feeds SDL's queue through
 * HandleEvent, which tracks quit requests and the windowed size before passing each event to
 * onEvent. The state kept along the way is written on destruction or by SaveState. Apart from the
 * destructor, the methods that query or change the window expect one that Open returned.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

namespace engine {

// Public because make_unique must reach it, but only Window can create a Key, so other code has to
// go through Open.
Window::Window(Key, Settings settings) : settings_(std::move(settings)) {}

Window::~Window() {
    // Remembering the size is a courtesy: a failure to write it must not escape a destructor.
    try {
        // If Open failed before creating the window, there is nothing worth remembering and the
        // state file is left alone.
        if (window_)
            SaveState();
    } catch (const std::exception& e) {
        try {
            Log::Error("cannot remember the window's state: {}", e.what());
        } catch (...) {  // nor may the line saying so (formatting it may run out of memory)
        }
    }
    // The window has to go before video shuts down; left to the member's own destructor, it would
    // go afterwards.
    window_.reset();
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Open(const Settings& settings) {
    auto w = std::make_unique<Window>(Key{}, settings);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    // Set as soon as video starts, so that the early return below also releases it through the
    // destructor.
    w->videoStarted_ = true;
    w->state_ = WindowState{settings.width, settings.height, false}.Clamped();
    if (!settings.stateFile.empty())
        w->state_ = WindowState::Load(settings.stateFile);
    if (settings.fullscreen)
        w->state_.fullscreen = *settings.fullscreen;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (w->state_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      w->state_.width, w->state_.height, flags));
    if (!w->window_) {
        Log::Error("cannot open the window: {}", SDL_GetError());
        return nullptr;
    }
    // The same minimum that WindowState clamps to, so a user cannot shrink the window below a size
    // that can be remembered.
    SDL_SetWindowMinimumSize(w->window_.get(), WindowState::kMinSide, WindowState::kMinSide);
    // SDL starts with text input on; only a focused text field should receive typed text.
    SDL_StopTextInput();
    return w;
}

glm::ivec2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {w, h};
}

glm::ivec2 Window::pixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
    return {w, h};
}

// 1600 pixels across 800 window units give 2. A zero width gives 1, which avoids dividing by zero.
float Window::pixelDensity() const {
    const glm::ivec2 points = size();
    const glm::ivec2 pixels = pixelSize();
    return points.x > 0 && pixels.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP consists of more than one bit and includes SDL_WINDOW_FULLSCREEN,
// so all its bits are compared; testing for non-zero would also accept exclusive fullscreen.
bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen())
        return;
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot change fullscreen mode: {}", SDL_GetError());
        return;
    }
    // Reached only after SDL accepted the change, so a refused switch is not remembered.
    state_.fullscreen = on;
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == SDL_GetWindowID(window_.get())) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    quit_ = true;
                // Sizes reported while fullscreen are ignored, so state_ keeps the size to return
                // to: a 1280 x 720 window shown fullscreen on a 1920 x 1080 display is still
                // remembered as 1280 x 720.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen()) {
                    state_.width = e.window.data1;
                    state_.height = e.window.data2;
                }
            }
            break;
        default:
            break;
    }
    // Runs last, so a listener already sees the updated quit flag and size. It receives events of
    // other windows too.
    if (onEvent)
        onEvent(e);
}

// Having no state file counts as success, since nothing was asked to be saved.
bool Window::SaveState() const {
    if (settings_.stateFile.empty())
        return true;
    return state_.Save(settings_.stateFile);
}

}  // namespace engine
