// Extremes of runs of samples, read on every core for a whole spectrum, against a plain scan.
#include "analysis/workbench/display/extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The extremes by the definition: the smallest and largest non-NaN sample, or the range's first
// sample twice when every sample is NaN.
Extremes plainScan(const std::vector<float>& v, long first, long last) {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (long i = first; i <= last; ++i)
        if (!std::isnan(v[i])) {
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
    return lo > hi ? Extremes{v[first], v[first]} : Extremes{lo, hi};
}

void expectSame(const Extremes& got, const Extremes& want, const char* what) {
    if (std::isnan(want.min)) {
        EXPECT_TRUE(std::isnan(got.min) && std::isnan(got.max)) << what;
        return;
    }
    EXPECT_EQ(got.min, want.min) << what;
    EXPECT_EQ(got.max, want.max) << what;
}

// Three million samples (enough to be read in parallel) with NaN samples scattered, a run of
// NaN samples longer than what one task reads, and the extremes far from the start.
TEST(Extremes, LongRangesMatchAPlainScanWithNaNSamples) {
    const long n = 3'000'000;
    std::vector<float> v(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        v[i] = static_cast<float>(std::sin(i * 0.001) * 100 + (i * 7919 % 101) * 0.01);
    for (long i = 5; i < n; i += 9973)
        v[i] = std::numeric_limits<float>::quiet_NaN();
    std::fill(v.begin() + 100'000, v.begin() + 400'000, std::numeric_limits<float>::quiet_NaN());
    v[2'750'001] = 1e6f;
    v[1'234'567] = -1e6f;

    expectSame(RangeExtremes(v.data(), v.size()), plainScan(v, 0, n - 1), "whole");
    expectSame(RangeExtremes(v.data() + 100'000, 300'000), plainScan(v, 100'000, 399'999), "all NaN");

    // Bins of a trace (the first wholly NaN, one starting inside the NaN run) and the whole
    // shown range, as the decimation asks for them in one pass.
    std::vector<IndexRange> ranges;
    for (long first = 100'000; first + 150'000 <= n; first += 150'000)
        ranges.push_back({first, first + 149'999});
    ranges.push_back({100'000, 2'000'000});
    ranges.push_back({0, n - 1});
    const std::vector<Extremes> got = RangesExtremes(v, ranges);
    ASSERT_EQ(got.size(), ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i)
        expectSame(got[i], plainScan(v, ranges[i].first, ranges[i].last), "range");
}

} // namespace
