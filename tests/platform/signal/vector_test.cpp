/*
 * Checks the sig vector routines against hand-worked values: complex magnitude, in-place scaling,
 * int16-to-float conversion with a factor, mean, sample standard deviation, minimum, maximum and
 * the index of the first maximum, and Hann and Hamming windows. Each test passes raw pointers and
 * a count, then compares the output buffer.
 */
#include "platform/signal/vector_ops.h"
#include "platform/signal/vector_stats.h"
#include "platform/signal/windows.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(VectorOps, MagnitudeScaleAndConversion) {
    // Each magnitude is sqrt(re² + im²): {3,4} gives 5, {-5,12} gives 13, and zero stays 0.
    std::vector<std::complex<float>> c{{3, 4}, {-5, 12}, {0, 0}};
    std::vector<float> m(3);
    sig::magnitude(c.data(), m.data(), c.size());
    EXPECT_EQ(m, (std::vector<float>{5, 13, 0}));
    sig::multiplyBy(m.data(), m.size(), 0.5f);
    EXPECT_EQ(m, (std::vector<float>{2.5f, 6.5f, 0}));

    std::vector<std::int16_t> raw{-32768, 0, 32767};
    std::vector<float> f(3);
    // Each sample is multiplied by the factor: -32768 × 0.5 = -16384 and 32767 × 0.5 = 16383.5,
    // both exact in float.
    sig::int16ToFloat(raw.data(), f.data(), raw.size(), 0.5f);
    EXPECT_EQ(f, (std::vector<float>{-16384.0f, 0, 16383.5f}));
}

TEST(VectorStats, MeanStdDevExtremes) {
    const std::vector<double> v{2, 4, 4, 4, 5, 5, 7, 9};
    EXPECT_DOUBLE_EQ(sig::mean(v.data(), v.size()), 5);
    // The squared deviations from 5 sum to 9+1+1+1+0+0+4+16 = 32.
    EXPECT_DOUBLE_EQ(sig::stdDev(v.data(), v.size()), std::sqrt(32.0 / 7)); // n - 1
    const std::vector<float> f{1e6f + 1, 1e6f + 2, 1e6f + 3};
    // The deviations from the mean 1e6+2 are -1, 0 and 1, so the variance is 2/2 = 1.
    EXPECT_NEAR(sig::stdDev(f.data(), f.size()), 1.0, 1e-9); // large offset stays accurate
    auto mm = sig::minMax(v.data(), v.size());
    EXPECT_EQ(mm.min, 2);
    EXPECT_EQ(mm.max, 9);
    const std::vector<double> ties{1, 8, 3, 8};
    EXPECT_EQ(sig::maxIndex(ties.data(), ties.size()), 1u); // first of equal maxima
    EXPECT_EQ(sig::stdDev(v.data(), 1), 0);
    EXPECT_EQ(sig::mean(v.data(), 0), 0);
}

TEST(Windows, HannAndHammingWeights) {
    std::vector<float> h(5, 1.0f), m(5, 2.0f);
    sig::hannWindow(h.data(), h.size());
    sig::hammingWindow(m.data(), m.size());
    const std::vector<float> hann{0, 0.5f, 1, 0.5f, 0};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(h[k], hann[k], 1e-7) << k;
        // The windows multiply the existing contents. With n = 5 the cosine uses k/4, so k = 2 is
        // the peak (Hann 1, Hamming 0.54+0.46 = 1, here times 2).
        EXPECT_NEAR(m[k], 2 * (0.54 - 0.46 * std::cos(2 * M_PI * k / 4)), 1e-6) << k;
    }
    std::vector<float> one{3};
    sig::hannWindow(one.data(), 1);
    EXPECT_EQ(one[0], 3); // too short for a window
}

} // namespace
