#pragma once
// Keyboard: which keys (by SDL_Scancode, the physical position) are held, and which went down or up
// since the last BeginFrame. Auto-repeat key-downs are not new presses. A key tapped within one frame
// reads as down and up in that frame and not held.

#include <SDL.h>

#include <bitset>

namespace engine {

class Keyboard {
  public:
    void BeginFrame();
    void HandleEvent(const SDL_KeyboardEvent& event);
    /// Releases every held key (when focus is lost, so no key stays stuck).
    void ReleaseAll();

    bool Held(SDL_Scancode key) const { return Valid(key) && held_.test(Index(key)); }
    bool Down(SDL_Scancode key) const { return Valid(key) && down_.test(Index(key)); }
    bool Up(SDL_Scancode key) const { return Valid(key) && up_.test(Index(key)); }

  private:
    static bool Valid(SDL_Scancode key) { return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES; }
    static std::size_t Index(SDL_Scancode key) { return static_cast<std::size_t>(key); }

    std::bitset<SDL_NUM_SCANCODES> held_;
    std::bitset<SDL_NUM_SCANCODES> down_;
    std::bitset<SDL_NUM_SCANCODES> up_;
};

}  // namespace engine
