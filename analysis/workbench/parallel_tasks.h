// Independent tasks spread over the hardware threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace passes {

// Calls task(i) for every i in [0, count), on up to all hardware threads (the calling thread
// among them); each thread takes the next index in order from a shared counter.
template <class Task> void runTasks(int count, Task&& task) {
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            task(i);
    };
    const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(count, 16));
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
}

} // namespace passes
