// Element-wise passes over large sample arrays, split into fixed blocks that run on all
// hardware threads. The block layout depends only on the range, never on the thread count,
// so results (including ordered reductions) are the same on every machine.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace passes {

// Ranges below this many elements run on the calling thread.
inline constexpr std::size_t kParallelMinimum = std::size_t(1) << 17;
inline constexpr std::size_t kBlock = std::size_t(1) << 15;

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
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            const std::size_t first = begin + b * kBlock;
            body(first, std::min(end, first + kBlock));
        }
    };
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::jthread> pool;
    pool.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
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
