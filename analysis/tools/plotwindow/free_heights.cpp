/*
 * Keeps a max tree over one intensity array and a matching array of marks, with blocks of free
 * points as the leaves. The constructor builds the tree bottom-up. taken refreshes one leaf and
 * its ancestors. max scans the two end blocks directly and walks the tree for the whole blocks
 * between them. Callers pass the same marks span to every call and must call taken after setting a
 * mark, or later queries still count that point.
 */
#include "analysis/tools/plotwindow/free_heights.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The value of an empty leaf or range; larger lets any finite height replace it.
constexpr float kNone = -std::numeric_limits<float>::infinity();

// NaN compares false with everything: it never raises a maximum.
float larger(float a, float b) {
    return b > a ? b : a;
}

} // namespace

// Example: 40 points make 3 blocks, so leaves_ grows 1, 2, 4 and leaf 3 stays kNone. Node k's
// children are 2k and 2k+1, node 1 is the root and node 0 is unused.
FreeHeights::FreeHeights(std::span<const float> y, std::span<const int16_t> marks) : y_(y) {
    const int n = static_cast<int>(y.size());
    const int blocks = (n + kBlock - 1) / kBlock;
    while (leaves_ < blocks)
        leaves_ *= 2;
    tree_.assign(2 * static_cast<std::size_t>(leaves_), kNone);
    for (int b = 0; b < blocks; ++b)
        tree_[leaves_ + b] = blockMax(b, marks);
    for (int k = leaves_ - 1; k >= 1; --k)
        tree_[k] = larger(tree_[2 * k], tree_[2 * k + 1]);
}

// Marks are read through atomic_ref, so a point taken on another thread is seen without a data
// race; relaxed order may still return a stale mark.
float FreeHeights::scan(int a, int b, std::span<const int16_t> marks) const {
    float best = kNone;
    for (int k = a; k <= b; ++k)
        if (std::atomic_ref<int16_t>(const_cast<int16_t&>(marks[k])).load(std::memory_order_relaxed) == 0)
            best = larger(best, y_[k]);
    return best;
}

float FreeHeights::node(int k) const {
    return std::atomic_ref<float>(const_cast<float&>(tree_[k])).load(std::memory_order_relaxed);
}

// The last block may be short: with 40 points, block 2 covers points 32..39.
float FreeHeights::blockMax(int block, std::span<const int16_t> marks) const {
    const int n = static_cast<int>(y_.size());
    return scan(block * kBlock, std::min(n, (block + 1) * kBlock) - 1, marks);
}

// Only the leaf of i's block and the nodes above it change, and each node is rebuilt from its two
// children.
void FreeHeights::taken(int i, std::span<const int16_t> marks) {
    int k = leaves_ + i / kBlock;
    std::atomic_ref<float>(tree_[k]).store(blockMax(i / kBlock, marks), std::memory_order_relaxed);
    for (k /= 2; k >= 1; k /= 2)
        std::atomic_ref<float>(tree_[k]).store(larger(node(2 * k), node(2 * k + 1)), std::memory_order_relaxed);
}

float FreeHeights::max(int a, int b, std::span<const int16_t> marks) const {
    if (a > b)
        return kNone;
    const int ba = a / kBlock, bb = b / kBlock;
    // Ends in the same or adjacent blocks have no whole block between them, so a direct scan of at
    // most 32 points is enough.
    if (bb - ba < 2)
        return scan(a, b, marks);
    float best = larger(scan(a, (ba + 1) * kBlock - 1, marks), scan(bb * kBlock, b, marks));
    // The whole blocks between, bottom-up over the tree.
    for (int l = leaves_ + ba + 1, r = leaves_ + bb; l < r; l /= 2, r /= 2) {
        if (l & 1)
            best = larger(best, node(l++));
        if (r & 1)
            best = larger(best, node(--r));
    }
    return best;
}
