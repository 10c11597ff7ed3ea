#pragma once
// ScreenStack: the screens in front of the player, bottom to top. Input goes to the top screen first
// and down the stack until one consumes it or a modal screen stops it. A screen is pushed with the
// object that owns it and leaves the stack by itself when that object is destroyed, so a panel never
// has to remember to pop itself when it goes.

#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

#include <vector>

namespace engine {

class Input;

class ScreenStack {
  public:
    /// Puts `screen` on top (moving it there if it is already on the stack).
    void Push(Screen& screen, const Object& owner);
    void Remove(const Screen& screen);
    bool Contains(const Screen& screen) const;
    /// The top screen, or null when the stack is empty.
    Screen* Top() const;
    /// True when input reaches `screen`: it is on the stack with no modal screen above it.
    bool Receives(const Screen& screen) const;

    /// Offers every action pressed this frame, top screen first.
    void DispatchActions(const Input& input);
    /// Offers one action, top screen first; true when a screen consumed it.
    bool DispatchAction(GameAction action);
    /// Offers a pointer event that no widget took; true when a screen consumed it.
    bool DispatchPointer(const PointerEvent& event);

    std::size_t Size() const;

  private:
    struct Entry {
        Screen* screen;
        HandleId owner;
    };
    /// The live screens, top first (entries whose owner has gone are dropped).
    std::vector<Screen*> TopDown() const;
    void Prune() const;

    mutable std::vector<Entry> entries_;  // bottom first
};

}  // namespace engine
