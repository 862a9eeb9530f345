// The transfer-function transform against a network whose response is known: a delay by m
// samples with a gain g has |H| = g and arg H = -2 pi k m / n at every bin.
#include "analysis/phase/transfer_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

SpectrumRecord transientOf(const std::vector<float>& v) {
    SpectrumRecord r;
    r.data.assign(v.begin(), v.end());
    r.point_count = static_cast<int32_t>(v.size());
    return r;
}

double wrapped(double a) {
    return std::remainder(a, 2 * std::numbers::pi);
}

TEST(TransferFunction, ADelayedScaledCopyGivesItsGainAndLinearPhase) {
    const std::size_t n = 256, m = 3;
    const double g = 2.5;
    std::mt19937 gen(11);
    std::normal_distribution<float> d(0.0f, 1.0f);
    std::vector<float> x(n), y(n);
    for (float& v : x)
        v = d(gen);
    for (std::size_t t = 0; t < n; ++t)
        y[(t + m) % n] = static_cast<float>(g * x[t]);
    SpectrumRecord a = transientOf(y), b = transientOf(x);
    ASSERT_EQ(TryNIAA(a, b, n, 1e-5), 0);
    EXPECT_EQ(a.point_count, 128);
    EXPECT_EQ(b.point_count, 128);
    ASSERT_EQ(a.data.size(), 128u);
    ASSERT_EQ(b.data.size(), 128u);
    for (std::size_t k = 0; k < 128; ++k) {
        EXPECT_NEAR(a.data[k], g, 1e-4) << k;
        const double want = wrapped(-2 * std::numbers::pi * double(k * m) / n);
        EXPECT_NEAR(wrapped(b.data[k] - want), 0.0, 1e-4) << k;
    }
    EXPECT_DOUBLE_EQ(TransferFunction(x.data(), y.data(), n, 1e-5).df, 1 / (n * 1e-5));
}

TEST(TransferFunction, SilentStimulusBinsAndBadInput) {
    // A stimulus with no DC term: bin 0 has no defined response and gives 0, 0.
    const std::vector<float> x = {1, -1, 1, -1, 1, -1, 1, -1}, y = {3, 1, 4, 1, 5, 9, 2, 6};
    const TransferFunctionResult t = TransferFunction(x.data(), y.data(), x.size(), 1.0);
    ASSERT_EQ(t.magnitude.size(), 4u);
    EXPECT_EQ(t.magnitude[0], 0);
    EXPECT_EQ(t.phase[0], 0);
    for (double v : t.magnitude)
        EXPECT_TRUE(std::isfinite(v));

    SpectrumRecord a = transientOf(y), b = transientOf({1, 2, 3});
    EXPECT_EQ(TryNIAA(a, b, 8, 1.0), -1) << "the stimulus is shorter than n";
    EXPECT_EQ(TryNIAA(a, a, 8, 0.0), -1) << "no sample interval";
    EXPECT_EQ(a.point_count, 8);
    EXPECT_EQ(a.data.size(), 8u);
    EXPECT_EQ(b.point_count, 3);
}

} // namespace
