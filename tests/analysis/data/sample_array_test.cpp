// Large sample arrays reuse the memory of freed ones: what an array reads as must never depend
// on what the memory held before, and the kept memory stays within its bounds.
#include "analysis/data/sample_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unistd.h>
#include <vector>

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

// Frees `count` arrays of `size` floats, oldest first, and returns where they were. (Reserved,
// not sized: only the memory matters here.)
std::vector<const float*> freeArrays(std::size_t count, std::size_t size) {
    std::vector<SampleArray> arrays(count);
    std::vector<const float*> at;
    for (SampleArray& a : arrays) {
        a.reserve(size);
        at.push_back(a.data());
    }
    for (SampleArray& a : arrays)
        a = SampleArray();
    return at;
}

// Where `count` new arrays of `size` floats are placed, the arrays kept alive until `hold` ends.
std::set<const float*> placeArrays(std::size_t count, std::size_t size, std::vector<SampleArray>& hold) {
    std::set<const float*> at;
    hold.resize(count);
    for (SampleArray& a : hold) {
        a.reserve(size);
        at.insert(a.data());
    }
    return at;
}

TEST_F(SampleArrays, KeepsFreedArraysOfAboutTheSizeAskedWithinTheirBounds) {
    // A phasing run frees six large arrays (its spectrum parts, the search window's and the
    // baseline's) and its search copy beside the processing chain's; sixteen are kept, the oldest
    // going first, so sixteen new ones take the last sixteen.
    if (static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE)) <
        8.0 * 17 * sizeof(float) * static_cast<double>(kSmall))
        GTEST_SKIP() << "an eighth of this machine's memory holds fewer than seventeen arrays of 20 MiB";
    const std::vector<const float*> freed = freeArrays(17, kSmall);
    // A much larger array does not take a small kept one, nor a small array a large one.
    SampleArray big(kBig);
    EXPECT_EQ(std::count(freed.begin(), freed.end(), big.data()), 0);
    {
        std::vector<SampleArray> hold;
        EXPECT_EQ(placeArrays(16, kSmall, hold), std::set<const float*>(freed.begin() + 1, freed.end()));
    }
    ReleaseCachedSamples();
    const float* bigAt = big.data();
    big = SampleArray();
    SampleArray small(kSmall);
    EXPECT_NE(small.data(), bigAt);
    SampleArray again(kBig);
    EXPECT_EQ(again.data(), bigAt);
}

TEST_F(SampleArrays, KeptArraysHoldAtMostTheirByteBound) {
    static_assert(kSampleCacheBytes == std::size_t(512) << 20);
    if (static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE)) <
        8.0 * static_cast<double>(kSampleCacheBytes))
        GTEST_SKIP() << "an eighth of this machine's memory bounds the kept arrays below 512 MiB";
    // Six arrays of 100 MiB: the sixth would take the kept memory past 512 MiB, so the oldest
    // is given back when it comes.
    const std::vector<const float*> freed = freeArrays(6, kBig);
    std::vector<SampleArray> hold;
    EXPECT_EQ(placeArrays(5, kBig, hold), std::set<const float*>(freed.begin() + 1, freed.end()));
}

TEST_F(SampleArrays, CompareWithPlainVectors) {
    const SampleArray a{1, 2, 3};
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    EXPECT_FALSE(a == (std::vector<float>{1, 2}));
    EXPECT_FALSE(a == (std::vector<float>{1, 2, 4}));
}

} // namespace
