// The ordered sum of the block passes gives the same bits as summing block after block in
// index order, whatever the number of blocks and however the last one ends.
#include "platform/parallel/parallel_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double blockByBlock(const std::vector<double>& v, std::size_t begin, std::size_t end) {
    double total = 0;
    for (std::size_t b = begin; b < end; b += passes::kBlock) {
        double s = 0;
        for (std::size_t i = b; i < std::min(end, b + passes::kBlock); ++i)
            s += v[i];
        total += s;
    }
    return total;
}

TEST(ParallelPasses, OrderedSumKeepsTheBlockOrderBitForBit) {
    const std::size_t k = passes::kBlock;
    const std::size_t sizes[] = {0, 1, 1000, k, k + 1, 8 * k, 8 * k + 5, 13 * k + 77, 64 * k, 70 * k - 3};
    std::vector<double> v(70 * k + 10);
    for (std::size_t i = 0; i < v.size(); ++i) // terms whose sum depends on the order of adding
        v[i] = std::sin(double(i)) * std::pow(10.0, double(i % 17) - 8);
    for (std::size_t count : sizes)
        for (std::size_t begin : {std::size_t(0), std::size_t(3)}) {
            SCOPED_TRACE(testing::Message() << count << " from " << begin);
            const double got = passes::orderedSum(begin, begin + count, [&](std::size_t i) { return v[i]; });
            EXPECT_EQ(got, blockByBlock(v, begin, begin + count));
        }
}

} // namespace
