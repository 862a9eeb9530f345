// Element-wise passes over large sample arrays, split into fixed blocks that run on the
// worker pool, and independent tasks spread the same way. The block layout depends only on
// the range, never on the thread count, so results (including ordered reductions) are the
// same on every machine.
#pragma once

#include "platform/parallel/worker_pool.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace passes {

// Ranges below this many elements run on the calling thread.
inline constexpr std::size_t kParallelMinimum = std::size_t(1) << 17;
inline constexpr std::size_t kBlock = std::size_t(1) << 15;

// Calls task(i) for every i in [0, count) on the worker pool (the calling thread among its
// threads); an exception from a task is rethrown here (see worker_pool.h).
template <class Task> void runTasks(int count, Task&& task) {
    runOnWorkers(count, task);
}

// Calls body(begin, end) for consecutive blocks covering [begin, end).
template <class Body> void forBlocks(std::size_t begin, std::size_t end, Body&& body) {
    if (end <= begin)
        return;
    const std::size_t count = end - begin;
    if (count < kParallelMinimum) {
        body(begin, end);
        return;
    }
    const std::size_t blocks = (count + kBlock - 1) / kBlock;
    runTasks(static_cast<int>(blocks), [&](int b) {
        const std::size_t first = begin + static_cast<std::size_t>(b) * kBlock;
        body(first, std::min(end, first + kBlock));
    });
}

// Sum of f(i) for i in [begin, end), in double, added block by block in block order.
template <class Term> double orderedSum(std::size_t begin, std::size_t end, Term&& term) {
    if (end <= begin)
        return 0.0;
    const std::size_t blocks = (end - begin + kBlock - 1) / kBlock;
    std::vector<double> partial(blocks, 0.0);
    forBlocks(begin, end, [&](std::size_t b, std::size_t e) {
        double s = 0;
        for (std::size_t i = b; i < e; ++i)
            s += term(i);
        partial[(b - begin) / kBlock] = s;
    });
    double total = 0;
    for (double s : partial)
        total += s;
    return total;
}

} // namespace passes
