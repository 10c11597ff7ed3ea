/*
 * Polls web requests first, then drains the main-thread queue, using the shared default instances.
 */
#include "engine/core/BackgroundWork.h"

#include "engine/net/WebRequestPump.h"
#include "engine/threads/WorkerRunner.h"

namespace engine {

void BackgroundWork::OnInput() {
    WebRequestPump::Default().Poll();
    WorkerRunner::Default().DrainMainThreadQueue();
}

}  // namespace engine
