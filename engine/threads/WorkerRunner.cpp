/*
 * Runs queued jobs on a pool of threads that grows on demand, and holds a second queue of actions
 * for the main thread. jobsMutex_ guards the job queue, the threads and the counters; mainMutex_
 * guards the action list alone, so queueing an action does not contend with the workers. Jobs and
 * actions run with neither lock held, which lets them call back into the runner.
 */
#include "engine/threads/WorkerRunner.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// An exception leaving a thread's function would end the process; in a drain it would skip the
// rest of the batch.
void RunGuarded(const std::function<void()>& work, const char* what) {
    try {
        work();
    } catch (const std::exception& e) {
        Log::Error("A {} threw: {}", what, e.what());
    } catch (...) {
        Log::Error("A {} threw a non-standard exception", what);
    }
}

}  // namespace

WorkerRunner& WorkerRunner::Default() {
    static WorkerRunner runner;
    return runner;
}

WorkerRunner::WorkerRunner(int maxConcurrent) : maxConcurrent_(std::max(1, maxConcurrent)) {}

WorkerRunner::~WorkerRunner() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    // A job finishing during shutdown may still Run another, which can add a worker; take them one by one.
    for (;;) {
        std::thread worker;
        {
            std::lock_guard lock(jobsMutex_);
            if (workers_.empty())
                break;
            worker = std::move(workers_.back());
            workers_.pop_back();
        }
        // Joined off the lock, since the worker needs jobsMutex_ to finish its loop.
        worker.join();
    }
}

void WorkerRunner::Run(std::function<void()> job) {
    if (!job)
        return;
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
        // A new thread only when the idle ones cannot take every waiting job; the cap bounds concurrency.
        if (jobs_.size() > static_cast<std::size_t>(idleWorkers_) &&
            static_cast<int>(workers_.size()) < maxConcurrent_) {
            // For example, one idle worker and two waiting jobs: 2 > 1, so a thread starts.
            workers_.emplace_back([this] { WorkerLoop(); });
        }
    }
    jobsReady_.notify_one();
}

void WorkerRunner::WorkerLoop() {
    std::unique_lock lock(jobsMutex_);
    for (;;) {
        ++idleWorkers_;
        jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idleWorkers_;
        if (jobs_.empty())
            return;  // stopping, and nothing left to finish
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock as the pop, so PendingJobs never misses a job between queue
        // and run.
        ++runningJobs_;
        lock.unlock();
        RunGuarded(job, "worker job");
        // A captured object's destructor might call Run, which takes jobsMutex_.
        job = nullptr;  // release captures off the lock
        lock.lock();
        --runningJobs_;
    }
}

std::size_t WorkerRunner::PendingJobs() const {
    std::lock_guard lock(jobsMutex_);
    return jobs_.size() + runningJobs_;
}

void WorkerRunner::QueueOnMainThread(std::function<void()> action) {
    if (!action)
        return;
    std::lock_guard lock(mainMutex_);
    mainActions_.push_back(std::move(action));
}

std::size_t WorkerRunner::DrainMainThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mainMutex_);
        batch.swap(mainActions_);
    }
    for (const auto& action : batch)
        RunGuarded(action, "main-thread action");
    return batch.size();
}

}  // namespace engine
