/*
 * Checks that Loom accepts jobs past its thread limit, counts them until they end and hands
 * results back to the main thread. Loom works on top of a WorkerRunner, whose DrainMainThreadQueue
 * runs the actions given to QueueOnMainThread. Both tests poll numThreads with a ten-second
 * deadline, so a job that is never counted off fails a check.
 */
#include "ads/Loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Handing over more jobs than may run at once returns at once: the extra jobs wait in the queue
// instead of the caller sleeping until a worker frees up.
TEST(LoomTest, RunAsyncQueuesPastTheLimitWithoutBlockingTheCaller) {
    engine::WorkerRunner runner;
    Zanth::Loom loom(runner);
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> finished{0};
    constexpr int kJobs = Zanth::Loom::maxThreads * 3;
    // `release` is set after this loop, so a RunAsync that waited for a free worker would never
    // get out of it.
    for (int i = 0; i < kJobs; ++i) {
        loom.RunAsync([&] {
            std::unique_lock lock(mutex);
            // Queued jobs that start after the release find the predicate true and do not wait for
            // a notification that has already passed.
            cv.wait(lock, [&] { return release; });
            ++finished;
        });
    }
    // The count covers waiting jobs as well as running ones.
    EXPECT_EQ(loom.numThreads(), kJobs);
    EXPECT_EQ(finished.load(), 0);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loom.numThreads() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(finished.load(), kJobs);
    EXPECT_EQ(loom.numThreads(), 0);
}

TEST(LoomTest, AThrowingJobStillCountsAsFinishedAndHandsBackInOrder) {
    engine::WorkerRunner runner(1);
    Zanth::Loom loom(runner);
    std::vector<int> order;
    loom.RunAsync([] { throw std::runtime_error("bad frame"); });
    loom.RunAsync([&] {
        loom.QueueOnMainThread([&] { order.push_back(1); });
        loom.QueueOnMainThread([&] { order.push_back(2); });
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loom.numThreads() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(loom.numThreads(), 0);
    // The jobs are finished by now, so an empty `order` shows that queuing an action does not run
    // it.
    EXPECT_TRUE(order.empty()) << "hand-backs wait for the main thread";
    runner.DrainMainThreadQueue();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
