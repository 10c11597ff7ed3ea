/*
 * Exercises a runner that executes jobs on a limited number of worker threads and keeps a separate
 * queue of actions for the thread that drains it. Jobs report through atomics, a gate or queued
 * actions, and the tests poll for progress with a time limit. Where the outcome of shutdown
 * matters, an inner scope destroys the runner before the final checks, while the gates and
 * counters its jobs refer to live outside that scope.
 */
#include "engine/core/Log.h"
#include "engine/threads/WorkerRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls `condition` for up to five seconds; a generous bound, not a speed target.
template <typename F>
bool WaitFor(F condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The condition is tested before the clock, so one that already holds returns at once without
    // sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Jobs that hold their slot until the gate opens, counting how many run at once.
class Gate {
  public:
    void Pass() {
        const int now = ++running_;
        int seen = peak_.load();
        // Raises the peak without a lock. With a peak of 2 and `now` 3, the exchange stores 3; if
        // another thread stored 4 first, it fails, reloads `seen` as 4 and the loop ends.
        while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
        }
        std::unique_lock lock(mutex_);
        // The predicate lets jobs that start after the gate opened pass straight through, and
        // absorbs spurious wake-ups.
        opened_.wait(lock, [this] { return open_; });
        --running_;
        ++finished_;
    }
    void Open() {
        {
            // Setting the flag under the mutex keeps a waiter from missing the notification
            // between testing the flag and going to sleep.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int Running() const { return running_; }
    int Peak() const { return peak_; }
    int Finished() const { return finished_; }

  private:
    std::atomic<int> running_{0};
    std::atomic<int> peak_{0};
    std::atomic<int> finished_{0};
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

TEST(WorkerRunnerTest, RunsAtMostTheCapAtOnceAndQueuesTheRest) {
    for (int cap : {1, 3, WorkerRunner::kDefaultMaxConcurrent}) {
        SCOPED_TRACE(cap);
        // More jobs than slots, so some must queue: a cap of 1 gives 7 jobs, a cap of 3 gives 11.
        const int jobs = cap * 2 + 5;
        Gate gate;
        {
            WorkerRunner runner(cap);
            for (int i = 0; i < jobs; ++i)
                runner.Run([&gate] { gate.Pass(); });
            ASSERT_TRUE(WaitFor([&] { return gate.Running() == cap; }));
            std::this_thread::sleep_for(50ms);  // room for an extra job to start if the cap leaked
            EXPECT_EQ(gate.Running(), cap);
            // Pending jobs include the running ones: with a cap of 1, one held at the gate plus
            // six waiting make 7.
            EXPECT_EQ(runner.PendingJobs(), static_cast<std::size_t>(jobs));
            gate.Open();
            ASSERT_TRUE(WaitFor([&] { return gate.Finished() == jobs; }));
        }
        // The peak also covers the time after the gate opened, when slots were refilled quickly
        // and polling could miss a brief excess.
        EXPECT_EQ(gate.Peak(), cap);
    }
}

TEST(WorkerRunnerTest, MainThreadActionsRunOnlyOnDrainInOrder) {
    WorkerRunner runner;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // touched only by actions, which run on this thread
    bool allOnMainThread = true;
    constexpr int kProducers = 4;
    constexpr int kActions = 100;
    for (int p = 0; p < kProducers; ++p) {
        runner.Run([&, p] {
            for (int i = 0; i < kActions; ++i) {
                runner.QueueOnMainThread([&, p, i] {
                    allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
                    ran.emplace_back(p, i);
                });
            }
        });
    }
    // No pending jobs means that the producers have finished queueing, so the next drain must find
    // all 400 actions.
    ASSERT_TRUE(WaitFor([&] { return runner.PendingJobs() == 0; }));
    EXPECT_TRUE(ran.empty());

    EXPECT_EQ(runner.DrainMainThreadQueue(), static_cast<std::size_t>(kProducers * kActions));
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kProducers * kActions));
    EXPECT_TRUE(allOnMainThread);
    // Producers may interleave freely, so order is checked for each producer separately: its own
    // actions must arrive as 0, 1, 2 and so on.
    std::vector<int> next(kProducers, 0);
    for (const auto& [p, i] : ran)
        EXPECT_EQ(i, next[p]++) << "producer " << p;

    // Something queued from inside a drain waits for the next frame's drain.
    std::vector<int> order;
    // The first action queues a third one in the middle of the drain, which must still count only
    // the two present at its start.
    runner.QueueOnMainThread([&] {
        order.push_back(1);
        runner.QueueOnMainThread([&] { order.push_back(3); });
    });
    runner.QueueOnMainThread([&] { order.push_back(2); });
    EXPECT_EQ(runner.DrainMainThreadQueue(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(runner.DrainMainThreadQueue(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(WorkerRunnerTest, ThrowingWorkIsLoggedAndDoesNotStopTheRest) {
    LogCapture log;
    std::atomic<int> done{0};
    {
        // With a single slot, the second job can run only after the throwing one has given the
        // slot back.
        WorkerRunner runner(1);
        runner.Run([] { throw std::runtime_error("job failed"); });
        runner.Run([&] { ++done; });
        ASSERT_TRUE(WaitFor([&] { return done == 1; }));
        int after = 0;
        runner.QueueOnMainThread([] { throw std::runtime_error("action failed"); });
        runner.QueueOnMainThread([&] { ++after; });
        runner.DrainMainThreadQueue();
        EXPECT_EQ(after, 1);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A worker job threw: job failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A main-thread action threw: action failed"));
}

TEST(WorkerRunnerTest, ShutdownFinishesQueuedJobs) {
    std::atomic<int> done{0};
    {
        // Twenty 1 ms sleeps on two workers take about 10 ms, so the scope normally ends with jobs
        // still queued.
        WorkerRunner runner(2);
        for (int i = 0; i < 20; ++i) {
            runner.Run([&] {
                std::this_thread::sleep_for(1ms);
                ++done;
            });
        }
        // A job that queues another while the runner is shutting down.
        runner.Run([&] { runner.Run([&] { ++done; }); });
    }
    // The 20 sleeping jobs plus the nested one; the job that queues it does not count itself.
    EXPECT_EQ(done, 21);
}

}  // namespace
}  // namespace engine
