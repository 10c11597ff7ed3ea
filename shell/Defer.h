#pragma once
// Defer: runs work later, after game seconds or frame steps, on a persistent host object "Defer"
// created on first use.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace Zanth {

class Defer : public engine::Component {
  public:
    /// The host, created in the current scene on first use; nullptr (with an error) without a scene.
    static Defer* Instance();

    /// Runs `task` once after `seconds` of game time.
    void Seconds(float seconds, std::function<void()> task);
    /// Runs `task` after `frameCount` frame steps; at once, inside this call, when frameCount <= 0.
    void Frames(int frameCount, std::function<void()> task);

  private:
    static engine::WeakRef<Defer>& Slot();
};

}  // namespace Zanth
