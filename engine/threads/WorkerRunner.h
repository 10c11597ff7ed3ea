#pragma once
// WorkerRunner: runs jobs off the main thread and carries results back to it.
// Callers may rely on:
// - Run(job) never blocks; at most MaxConcurrent() jobs (8 by default) run at once, the rest wait in
//   order in a queue; threads are started as needed up to that number and reused;
// - a job that throws is caught and logged, and the worker carries on;
// - QueueOnMainThread may be called from any thread; the actions run only inside
//   DrainMainThreadQueue (called once per frame by the frame loop), in the order they were queued;
//   actions queued while a drain is running wait for the next drain;
// - destruction runs every job already queued, then joins the workers; main-thread actions still
//   queued then are dropped.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerRunner {
  public:
    static constexpr int kDefaultMaxConcurrent = 8;

    explicit WorkerRunner(int maxConcurrent = kDefaultMaxConcurrent);
    ~WorkerRunner();
    WorkerRunner(const WorkerRunner&) = delete;
    WorkerRunner& operator=(const WorkerRunner&) = delete;

    /// The runner the game's frame loop drains once per frame.
    static WorkerRunner& Default();

    void Run(std::function<void()> job);
    void QueueOnMainThread(std::function<void()> action);
    /// Runs the main-thread actions queued so far; returns how many ran.
    std::size_t DrainMainThreadQueue();

    int MaxConcurrent() const { return maxConcurrent_; }
    /// Jobs queued or running.
    std::size_t PendingJobs() const;

  private:
    void WorkerLoop();

    const int maxConcurrent_;
    mutable std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    int idleWorkers_ = 0;
    std::size_t runningJobs_ = 0;
    bool stopping_ = false;

    std::mutex mainMutex_;
    std::vector<std::function<void()>> mainActions_;
};

}  // namespace engine
