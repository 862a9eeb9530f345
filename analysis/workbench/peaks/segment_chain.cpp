#include "analysis/workbench/peaks/segment_chain.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

struct SegmentChain::Probe {
    static constexpr int kSize = 64;
    std::array<int, kSize> starts{};
    int count = 0;
};

SegmentChain::SegmentChain(const float* x, int start, int end, const PointMass& mass)
    : x_(x), start_(start), end_(end), mass_(mass) {
    const int blocks = end > start ? (end - start + kBlock - 1) / kBlock : 0;
    entry_.assign(static_cast<std::size_t>(blocks), end);
    low_.assign(static_cast<std::size_t>(blocks), kInf);
    high_.assign(static_cast<std::size_t>(blocks), -kInf);
    const int chunks = chunkCount();
    std::vector<Probe> probes(static_cast<std::size_t>(chunks));
    std::vector<int> exits(static_cast<std::size_t>(chunks), end);
    passes::runTasks(chunks, [&](int k) {
        exits[static_cast<std::size_t>(k)] =
            walkChunk(k, chunkBegin(k), &probes[static_cast<std::size_t>(k)]);
    });
    // The first chunk starts on the true chain; each later one is entered where the true
    // chain leaves the one before.
    for (int k = 1; k < chunks; ++k) {
        const int entry = exits[static_cast<std::size_t>(k - 1)];
        if (entry != chunkBegin(k) && !joinChunk(k, entry, probes[static_cast<std::size_t>(k)]))
            exits[static_cast<std::size_t>(k)] = walkChunk(k, entry, nullptr);
    }
}

void SegmentChain::widen(int b, double m) {
    double& lo = low_[static_cast<std::size_t>(b)];
    double& hi = high_[static_cast<std::size_t>(b)];
    if (std::isnan(m)) {
        lo = -kInf;
        hi = kInf;
    } else {
        lo = std::min(lo, m);
        hi = std::max(hi, m);
    }
}

// Walks chunk k from `from`, filling its blocks' entries and m/z bounds; returns where the
// chain leaves the chunk.
int SegmentChain::walkChunk(int k, int from, Probe* probe) {
    const int first = k * kBlocksPerChunk;
    const int last = std::min(first + kBlocksPerChunk, blockCount());
    std::fill(low_.begin() + first, low_.begin() + last, kInf);
    std::fill(high_.begin() + first, high_.begin() + last, -kInf);
    int pending = first; // next block whose entry is still unknown
    const int exit = walk(from, chunkEnd(k), [&](const Segment& g) {
        const int b = (g.s - start_) / kBlock;
        while (pending <= b)
            entry_[static_cast<std::size_t>(pending++)] = g.s;
        if (probe && b == first && probe->count < Probe::kSize)
            probe->starts[static_cast<std::size_t>(probe->count++)] = g.s;
        widen(b, mass_(g.e + 1));
    });
    while (pending < last)
        entry_[static_cast<std::size_t>(pending++)] = exit;
    return exit;
}

// Follows the true chain from `entry` until it meets a start the chunk's own walk found in its
// first block; from there on the two chains are one. The segments before the meeting widen the
// first block's bounds. False when they do not meet in the first block.
bool SegmentChain::joinChunk(int k, int entry, const Probe& probe) {
    const int first = k * kBlocksPerChunk;
    const int firstEnd = blockEnd(first);
    const int* begin = probe.starts.data();
    const int* stop = begin + probe.count;
    std::vector<double> masses;
    for (int s = entry;;) {
        if (s >= end_ || s >= firstEnd || probe.count == 0 || s > stop[-1])
            return false;
        if (std::binary_search(begin, stop, s))
            break;
        s = walk(s, s + 1, [&](const Segment& g) { masses.push_back(mass_(g.e + 1)); });
    }
    entry_[static_cast<std::size_t>(first)] = entry;
    for (double m : masses)
        widen(first, m);
    return true;
}
