// The one worker pool: every task once, failures back on the caller, nested and concurrent
// passes.
#include "platform/parallel/worker_pool.h"

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> runCounting(int count) {
    std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
    passes::runOnWorkers(count, [&](int i) { hits[static_cast<std::size_t>(i)].fetch_add(1); });
    std::vector<int> out;
    for (auto& h : hits)
        out.push_back(h.load());
    return out;
}

TEST(WorkerPool, RunsEveryTaskExactlyOnce) {
    for (int count : {0, 1, 2, 7, 1000}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(runCounting(count), std::vector<int>(static_cast<std::size_t>(count), 1));
    }
}

TEST(WorkerPool, ATaskFailureIsRethrownOnTheCallerAndThePoolGoesOn) {
    for (int failing : {0, 511, 999}) { // on the caller's first task, mid-pass, the last one
        SCOPED_TRACE(failing);
        std::atomic<int> ran{0};
        try {
            passes::runOnWorkers(1000, [&](int i) {
                ++ran;
                if (i == failing)
                    throw std::runtime_error("task " + std::to_string(i));
            });
            ADD_FAILURE() << "no exception reached the caller";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "task " + std::to_string(failing));
        }
        EXPECT_LE(ran.load(), 1000);
        EXPECT_EQ(runCounting(1000), std::vector<int>(1000, 1)) << "the next pass runs whole";
    }
    // Every task failing: one of them comes back, and the caller is not ended.
    EXPECT_THROW(passes::runOnWorkers(64, [](int) { throw std::bad_alloc(); }), std::bad_alloc);
}

TEST(WorkerPool, NestedAndConcurrentPassesComplete) {
    // A pass started inside a task finds the workers busy and runs on that task's thread.
    std::vector<long> sums(16);
    passes::runOnWorkers(16, [&](int k) {
        std::vector<long> part(100);
        passes::runOnWorkers(100, [&](int i) { part[static_cast<std::size_t>(i)] = k * i; });
        sums[static_cast<std::size_t>(k)] = std::accumulate(part.begin(), part.end(), 0L);
    });
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(sums[static_cast<std::size_t>(k)], k * 4950L);

    // Two threads at once: each pass runs whole, whichever of them gets the workers.
    std::vector<int> a, b;
    std::thread other([&] { a = runCounting(5000); });
    b = runCounting(5000);
    other.join();
    EXPECT_EQ(a, std::vector<int>(5000, 1));
    EXPECT_EQ(b, std::vector<int>(5000, 1));
}

} // namespace
