// The tallest free intensity over a stretch of the displayed points, while points are given to
// clusters one after another: a point once taken no longer counts. Blocks of 16 points keep the
// tallest of their free points, and a tree over the blocks the tallest of every span of blocks,
// so a query costs the two partial blocks at its ends and the tree's depth, and taking a point
// costs one block and the tree's depth. The marks and the tree are read and written atomically:
// threads that query while points are taken read within the points, if not always the latest.
// Qt-free.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class FreeHeights {
public:
    // Over the intensities `y`, the points whose mark is not 0 already taken.
    FreeHeights(std::span<const float> y, std::span<const int16_t> marks);
    // The largest free intensity of the points a .. b (inclusive); -infinity when none is free.
    // An intensity that is not a number never counts.
    float max(int a, int b, std::span<const int16_t> marks) const;
    // Point i has been taken (its mark in `marks` is set).
    void taken(int i, std::span<const int16_t> marks);

private:
    static constexpr int kBlock = 16;
    float blockMax(int block, std::span<const int16_t> marks) const;
    float scan(int a, int b, std::span<const int16_t> marks) const;
    float node(int k) const;
    std::span<const float> y_;
    int leaves_ = 1;          // a power of two, at least the number of blocks
    std::vector<float> tree_; // tree_[leaves_ + b]: block b; tree_[k]: the larger of its two below
};
