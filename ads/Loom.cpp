/*
 * Wraps the engine's worker runner and counts unfinished jobs.
 */
#include "ads/Loom.h"

namespace Zanth {

Loom& Loom::Current() {
    static Loom loom(engine::WorkerRunner::Default());
    return loom;
}

void Loom::RunAsync(std::function<void()> action) {
    // Counted before the hand-over, so queued jobs are included.
    ++numThreads_;
    runner_.Run([this, action = std::move(action)] {
        // The destructor also runs when action throws, which keeps the count right.
        struct Done {
            std::atomic<int>& count;
            ~Done() { --count; }
        } done{numThreads_};
        action();  // the runner catches and logs what it throws
    });
}

void Loom::QueueOnMainThread(std::function<void()> action) {
    runner_.QueueOnMainThread(std::move(action));
}

}  // namespace Zanth
