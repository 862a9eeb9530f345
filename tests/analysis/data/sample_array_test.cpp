// Large sample arrays reuse the memory of freed ones: what an array reads as must never depend
// on what the memory held before, and the kept memory stays within its bounds.
#include "analysis/data/sample_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

constexpr std::size_t kSmall = (std::size_t(20) << 20) / sizeof(float); // 20 MiB: a large array
constexpr std::size_t kBig = (std::size_t(100) << 20) / sizeof(float);

class SampleArrays : public ::testing::Test {
protected:
    void SetUp() override { ReleaseCachedSamples(); }
    void TearDown() override { ReleaseCachedSamples(); }
};

TEST_F(SampleArrays, ReusedMemoryReadsAsZerosWhenValueInitialised) {
    const float* before;
    {
        SampleArray dirty(kSmall, 7.0f);
        before = dirty.data();
    }
    SampleArray fresh(kSmall);
    EXPECT_EQ(fresh.data(), before); // the freed array's memory served again
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0.0f), std::ptrdiff_t(kSmall));

    SampleArray grown;
    grown.resize(kSmall / 2, 1.0f);
    grown.resize(kSmall);
    EXPECT_EQ(std::count(grown.begin() + kSmall / 2, grown.end(), 0.0f), std::ptrdiff_t(kSmall - kSmall / 2));
}

TEST_F(SampleArrays, KeepsTwoFreedArraysOfAboutTheSizeAsked) {
    std::set<const float*> freed;
    {
        SampleArray a(kSmall), b(kSmall), c(kSmall);
        freed = {a.data(), b.data(), c.data()};
    }
    // A much larger array does not take a small kept one, nor a small array a large one.
    SampleArray big(kBig);
    EXPECT_EQ(freed.count(big.data()), 0u);
    {
        SampleArray x(kSmall), y(kSmall);
        EXPECT_EQ(freed.count(x.data()) + freed.count(y.data()), 2u); // only two were kept
    }
    ReleaseCachedSamples();
    const float* bigAt = big.data();
    big = SampleArray();
    SampleArray small(kSmall);
    EXPECT_NE(small.data(), bigAt);
    SampleArray again(kBig);
    EXPECT_EQ(again.data(), bigAt);
}

TEST_F(SampleArrays, CompareWithPlainVectors) {
    const SampleArray a{1, 2, 3};
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    EXPECT_FALSE(a == (std::vector<float>{1, 2}));
    EXPECT_FALSE(a == (std::vector<float>{1, 2, 4}));
}

} // namespace
