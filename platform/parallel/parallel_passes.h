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

// Sum of f(i) for i in [begin, end), in double: each block summed in index order from 0, the
// block sums added in block order. A task sums several blocks side by side, which keeps
// exactly that order within each block while the additions of different blocks overlap
// instead of waiting for one another.
template <class Term> double orderedSum(std::size_t begin, std::size_t end, Term&& term) {
    if (end <= begin)
        return 0.0;
    constexpr std::size_t kLanes = 8;
    const std::size_t count = end - begin;
    const std::size_t blocks = (count + kBlock - 1) / kBlock;
    std::vector<double> partial(blocks, 0.0);
    auto sumGroup = [&](std::size_t group) {
        const std::size_t first = group * kLanes, lanes = std::min(kLanes, blocks - first);
        const std::size_t base = begin + first * kBlock;
        // Every block of the group but the data's last is full.
        const std::size_t shortest = std::min(kBlock, count - (first + lanes - 1) * kBlock);
        double s[kLanes] = {};
        if (lanes == kLanes) {
            for (std::size_t i = 0; i < shortest; ++i)
                for (std::size_t l = 0; l < kLanes; ++l)
                    s[l] += term(base + l * kBlock + i);
        } else {
            for (std::size_t i = 0; i < shortest; ++i)
                for (std::size_t l = 0; l < lanes; ++l)
                    s[l] += term(base + l * kBlock + i);
        }
        for (std::size_t l = 0; l + 1 < lanes; ++l)
            for (std::size_t i = shortest; i < kBlock; ++i)
                s[l] += term(base + l * kBlock + i);
        for (std::size_t l = 0; l < lanes; ++l)
            partial[first + l] = s[l];
    };
    const std::size_t groups = (blocks + kLanes - 1) / kLanes;
    if (count < kParallelMinimum || groups == 1) {
        for (std::size_t g = 0; g < groups; ++g)
            sumGroup(g);
    } else {
        runTasks(static_cast<int>(groups), [&](int g) { sumGroup(static_cast<std::size_t>(g)); });
    }
    double total = 0;
    for (double s : partial)
        total += s;
    return total;
}

} // namespace passes
