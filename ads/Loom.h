#pragma once
// Loom: hands jobs to the engine's worker runner and work back to the main thread. RunAsync never
// blocks the caller: past maxThreads running jobs the rest wait in the runner's queue, in order.
// numThreads counts the jobs handed over and not yet finished (a job that throws counts as finished).

#include "engine/threads/WorkerRunner.h"

#include <atomic>
#include <functional>

namespace Zanth {

class Loom {
  public:
    static constexpr int maxThreads = engine::WorkerRunner::kDefaultMaxConcurrent;

    /// The loom over the runner the frame loop drains.
    static Loom& Current();
    explicit Loom(engine::WorkerRunner& runner) : runner_(runner) {}

    void RunAsync(std::function<void()> action);
    /// Runs `action` on the main thread at the next drain of the runner's queue.
    void QueueOnMainThread(std::function<void()> action);
    int numThreads() const { return numThreads_.load(); }

  private:
    engine::WorkerRunner& runner_;
    std::atomic<int> numThreads_{0};
};

}  // namespace Zanth
