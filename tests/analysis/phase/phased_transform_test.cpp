// The phased transform against the identities of the discrete Fourier transform, and its
// inverse as the way back.
#include "analysis/phase/phased_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Builds a record holding only samples and their count.
SpectrumRecord transient(std::vector<float> v) {
    SpectrumRecord r;
    r.data.assign(v.begin(), v.end());
    r.point_count = static_cast<int32_t>(v.size());
    return r;
}

// A fixed seed makes the same samples on every run.
std::vector<float> noise(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<float> d(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = d(gen);
    return v;
}

TEST(PhasedTransform, EightPointsGiveTheSumTheNyquistTermAndTheScale) {
    SpectrumRecord r = transient({1, 2, 3, 4, 5, 6, 7, 8});
    // false asks for the scaled spectrum; the scaled-versus-unscaled test shows false equals the
    // true result times PhasedScale.
    ASSERT_EQ(Fourier_Transform_Phased(r, false), 0);
    // N real samples leave N/2 complex bins, so point_count drops from 8 to 4.
    EXPECT_EQ(r.point_count, 4);
    ASSERT_EQ(r.phase_re.size(), 4u);
    EXPECT_FLOAT_EQ(PhasedScale(8, false), 125000.0f);
    EXPECT_FLOAT_EQ(r.phase_re[0], 36 * 125000.0f); // 8 x mean x s
    // Bin 0's imaginary slot holds the real Nyquist term, 1-2+3-4+5-6+7-8 = -4, since bin 0's own
    // imaginary part is always 0.
    EXPECT_FLOAT_EQ(r.phase_im[0], -4 * 125000.0f); // sum of (-1)^t x_t: the Nyquist term
    EXPECT_EQ(r.data.size(), 8u) << "the data are left for the caller to replace";
    // Bin 1 of the ramp: -4 + 4 (1 + sqrt 2) i, times the scale.
    EXPECT_NEAR(r.phase_re[1], -4 * 125000.0, 1e-1);
    // The expected bin is about -4 + 9.657i before scaling.
    EXPECT_NEAR(r.phase_im[1], 4 * (1 + std::sqrt(2.0)) * 125000.0, 1e-1);
}

TEST(PhasedTransform, UnscaledParsevalAndTheWayBack) {
    const std::size_t n = 1 << 12;
    const std::vector<float> x = noise(n, 7);
    SpectrumRecord r = transient(x);
    ASSERT_EQ(Fourier_Transform_Phased(r, true), 0);
    // Parseval for a real transform: N sum x^2 = R0^2 + R(N/2)^2 + 2 sum_{0<k<N/2} |X_k|^2.
    double time = 0, freq = double(r.phase_re[0]) * r.phase_re[0] + double(r.phase_im[0]) * r.phase_im[0];
    for (float v : x)
        time += double(v) * v;
    for (std::size_t k = 1; k < n / 2; ++k)
        freq += 2 * (double(r.phase_re[k]) * r.phase_re[k] + double(r.phase_im[k]) * r.phase_im[k]);
    // The ratio 1.0 holds only for the unscaled transform, which is why true was passed.
    EXPECT_NEAR(freq / (n * time), 1.0, 1e-5);

    // The inverse without normalisation gives N times the transient.
    ASSERT_EQ(InvFourier_Transform_Phased(r), 0);
    EXPECT_EQ(r.point_count, static_cast<int32_t>(n));
    ASSERT_EQ(r.data.size(), n);
    // The check uses every 37th sample.
    for (std::size_t t = 0; t < n; t += 37)
        EXPECT_NEAR(r.data[t] / double(n), x[t], 1e-4) << t;
}

TEST(PhasedTransform, ACosineOnABinAndTheScaleIsLinear) {
    const std::size_t n = 256;
    std::vector<float> x(n);
    for (std::size_t t = 0; t < n; ++t)
        x[t] = static_cast<float>(std::cos(2 * std::numbers::pi * 10 * t / n + 0.5));
    SpectrumRecord a = transient(x), b = transient(x);
    ASSERT_EQ(Fourier_Transform_Phased(a, true), 0);
    ASSERT_EQ(Fourier_Transform_Phased(b, false), 0);
    // All energy in bin 10, with the cosine's start phase.
    EXPECT_NEAR(std::atan2(a.phase_im[10], a.phase_re[10]), 0.5, 1e-5);
    // A unit cosine on bin 10 puts magnitude n/2 = 128 there.
    EXPECT_NEAR(std::hypot(a.phase_re[10], a.phase_im[10]), n / 2.0, 1e-3);
    EXPECT_NEAR(a.phase_re[11], 0, 1e-3);
    const float s = PhasedScale(n, false);
    for (std::size_t k = 0; k < n / 2; ++k) {
        // Scaling must be one factor for all bins, to a relative 1e-3.
        EXPECT_NEAR(b.phase_re[k], a.phase_re[k] * s, 1e-3 * s);
        EXPECT_NEAR(b.phase_im[k], a.phase_im[k] * s, 1e-3 * s);
    }
}

TEST(PhasedTransform, EveryBinMatchesTheDefinition) {
    for (std::size_t n : {2u, 4u, 64u, 1024u}) {
        const std::vector<float> x = noise(n, static_cast<unsigned>(n));
        SpectrumRecord r = transient(x);
        ASSERT_EQ(Fourier_Transform_Phased(r, true), 0);
        double nyquist = 0;
        for (std::size_t t = 0; t < n; ++t)
            nyquist += (t % 2 ? -1.0 : 1.0) * x[t];
        // phase_im[0] holds the Nyquist sum, so the DFT imaginary part is compared only for k > 0.
        EXPECT_NEAR(r.phase_im[0], nyquist, 1e-3) << n;
        for (std::size_t k = 0; k < n / 2; ++k) {
            double sr = 0, si = 0;
            for (std::size_t t = 0; t < n; ++t) {
                const double a = -2 * std::numbers::pi * double(k * t) / double(n);
                sr += x[t] * std::cos(a);
                si += x[t] * std::sin(a);
            }
            // The tolerance grows with sqrt(n) because rounding accumulates over n terms.
            EXPECT_NEAR(r.phase_re[k], sr, 1e-3 * std::sqrt(double(n))) << n << " bin " << k;
            if (k > 0) {
                EXPECT_NEAR(r.phase_im[k], si, 1e-3 * std::sqrt(double(n))) << n << " bin " << k;
            }
        }
    }
}

TEST(PhasedTransform, RefusesWhatItCannotTransformAndReleasesOldArrays) {
    SpectrumRecord r = transient({1, 2, 3, 4, 5, 6});
    // Six samples are refused, and point_count is left as it was.
    EXPECT_EQ(Fourier_Transform_Phased(r, false), -1);
    EXPECT_EQ(r.point_count, 6);
    SpectrumRecord shortData = transient({1, 2});
    // The count claims 8 samples but only 2 are stored, so the transform must refuse rather than
    // read past the data.
    shortData.point_count = 8;
    EXPECT_EQ(Fourier_Transform_Phased(shortData, false), -1);

    SpectrumRecord again = transient({1, 0, 0, 0});
    again.phase_re.assign(1000, 9.0f);
    ASSERT_EQ(Fourier_Transform_Phased(again, true), 0);
    EXPECT_EQ(again.phase_re.size(), 2u);
    // A capacity of exactly 2 shows the old 1000-entry buffer was released, not merely resized.
    EXPECT_EQ(again.phase_re.capacity(), 2u) << "the previous spectrum is released";

    SpectrumRecord noSpectrum;
    noSpectrum.point_count = 4;
    // The inverse without a spectrum is refused.
    EXPECT_EQ(InvFourier_Transform_Phased(noSpectrum), -1);
}

} // namespace

TEST(PhasedTransform, WorkedInTheTransientsOwnMemoryTheSpectrumIsTheSame) {
    // The sizes run to 2^18, so the in-place path is checked at full size as well as at the
    // smallest.
    for (std::size_t n : {std::size_t(2), std::size_t(64), std::size_t(1) << 18}) {
        const std::vector<float> x = noise(n, 7);
        SpectrumRecord kept = transient(x), consumed = transient(x);
        ASSERT_EQ(Fourier_Transform_Phased(kept, false), 0);
        ASSERT_EQ(Fourier_Transform_Phased_InPlace(consumed, false), 0);
        EXPECT_EQ(consumed.point_count, kept.point_count);
        // The in-place spectrum must match the copied one exactly, not just approximately.
        EXPECT_TRUE(consumed.phase_re == kept.phase_re && consumed.phase_im == kept.phase_im) << n;
    }
    SpectrumRecord odd = transient({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Fourier_Transform_Phased_InPlace(odd, false), -1);
    // A refused in-place transform must leave the samples it was given.
    EXPECT_EQ(odd.data, (std::vector<float>{1, 2, 3, 4, 5, 6})) << "a refused transform leaves the samples";
}
