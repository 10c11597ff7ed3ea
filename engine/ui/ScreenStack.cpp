/*
 * Keeps screens in push order and offers input from the top down until one consumes it or a modal
 * screen ends the walk. Entries pair a raw screen pointer with a handle to the owner, and queries
 * drop entries whose handle no longer resolves before using the pointers.
 */
#include "engine/ui/ScreenStack.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void ScreenStack::Prune() const {
    std::erase_if(entries_, [](const Entry& e) { return Object::Resolve(e.owner) == nullptr; });
}

void ScreenStack::Push(Screen& screen, const Object& owner) {
    Remove(screen);
    // Later checks look at the owner alone, so the screen must live as long as its owner or be
    // removed first.
    entries_.push_back(Entry{&screen, owner.Handle()});
}

void ScreenStack::Remove(const Screen& screen) {
    std::erase_if(entries_, [&screen](const Entry& e) { return e.screen == &screen; });
}

bool ScreenStack::Contains(const Screen& screen) const {
    Prune();
    return std::any_of(entries_.begin(), entries_.end(),
                       [&screen](const Entry& e) { return e.screen == &screen; });
}

Screen* ScreenStack::Top() const {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().screen;
}

std::size_t ScreenStack::Size() const {
    Prune();
    return entries_.size();
}

std::vector<Screen*> ScreenStack::TopDown() const {
    Prune();
    std::vector<Screen*> out;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        out.push_back(it->screen);
        // The modal screen is itself listed; only those beneath it are cut off.
        if (it->screen->IsModal())
            break;
    }
    return out;
}

bool ScreenStack::Receives(const Screen& screen) const {
    // Asked every step by the arena's controls: walk the stack instead of listing it.
    Prune();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // Tested before the modal check, so a modal screen still receives its own input.
        if (it->screen == &screen)
            return true;
        if (it->screen->IsModal())
            return false;
    }
    return false;
}

bool ScreenStack::DispatchAction(GameAction action) {
    // A snapshot: a screen may push or remove screens while it handles the action.
    for (Screen* screen : TopDown()) {
        // Asked again for each screen, because an earlier handler may have removed it or destroyed
        // its owner.
        if (Contains(*screen) && screen->OnAction(action))
            return true;
    }
    return false;
}

bool ScreenStack::DispatchPointer(const PointerEvent& event) {
    for (Screen* screen : TopDown()) {
        if (Contains(*screen) && screen->OnPointer(event))
            return true;
    }
    return false;
}

void ScreenStack::DispatchActions(const Input& input) {
    for (GameAction action : kAllGameActions) {
        // Each action takes a new snapshot, so a screen pushed by one action is offered the next.
        if (input.ActionPressed(action))
            DispatchAction(action);
    }
}

}  // namespace engine
