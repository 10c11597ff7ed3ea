#pragma once
// BackgroundWork: the frame system that, at the start of every frame, advances the web requests and
// runs the actions worker threads handed back to the main thread.

#include "engine/core/FrameLoop.h"

namespace engine {

class BackgroundWork : public IFrameSystem {
  public:
    void OnInput() override;
};

}  // namespace engine
