/*
 * Checks the sig real and complex FFTs in float and double. A pure tone must land in exactly one
 * bin at the expected height. The inverses are unnormalised and return n times the input. In-place
 * transforms on misaligned buffers must match out-of-place ones, the packed and perm layouts must
 * convert into each other, the split form must match the interleaved one, and concurrent callers
 * must get correct spectra.
 */
#include "platform/signal/fft.h"
#include "platform/signal/fft_layout.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// Builds bin whole cycles of a unit cosine over n samples starting at offset. The two spare slots
// past the signal hold the n+2 values that an in-place real transform writes.
template <typename T> std::vector<T> cosine(std::size_t n, std::size_t bin, std::size_t offset = 0) {
    std::vector<T> v(n + offset + 2);
    for (std::size_t t = 0; t < n; ++t)
        v[offset + t] = T(std::cos(2 * std::numbers::pi * double(bin * t) / double(n)));
    return v;
}

// Checks a spectrum holding a single line of height `height` at `bin`.
template <typename C>
void expectLine(const C* spec, std::size_t bins, std::size_t bin, double height, double tol) {
    for (std::size_t k = 0; k < bins; ++k)
        ASSERT_NEAR(std::abs(spec[k]), k == bin ? height : 0.0, tol) << "bin " << k;
}

template <typename T> class RealFft : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealFft, Precisions);

TYPED_TEST(RealFft, CosineLandsInItsBinAndRoundTrips) {
    using T = TypeParam;
    // Float rounding is far coarser than double; where the tolerance is used it is scaled by
    // sqrt(n), because rounding error grows with the length.
    const double tol = std::is_same_v<T, float> ? 1e-3 : 1e-9;
    // A power of two, a size with odd factors, and a size large enough to run threaded.
    for (std::size_t n : {std::size_t(64), std::size_t(1000), std::size_t(1) << 18}) {
        SCOPED_TRACE(n);
        // Keeps the tone below n/2: 11 for n=64, 128 for n=1000 and 32771 for n=2^18.
        const std::size_t bin = n / 8 + 3;
        auto x = cosine<T>(n, bin);
        const auto original = x;
        std::vector<std::complex<T>> spec(n / 2 + 1);
        sig::realForward(x.data(), spec.data(), n);
        EXPECT_EQ(x, original); // the input is kept
        // A unit cosine splits into lines of n/2 at bin and n-bin. The real transform keeps only
        // bins up to n/2, so one line of n/2 remains, for example 32 when n=64.
        expectLine(spec.data(), spec.size(), bin, n / 2.0, tol * std::sqrt(double(n)));

        std::vector<T> back(n);
        sig::realInverse(spec.data(), back.data(), n);
        // Since the inverse is not normalised it yields n times the input; every 97th sample is
        // checked.
        for (std::size_t t = 0; t < n; t += 97)
            ASSERT_NEAR(back[t], double(n) * original[t], tol * n);
    }
}

TYPED_TEST(RealFft, InPlaceOnUnalignedBufferMatchesOutOfPlace) {
    using T = TypeParam;
    const std::size_t n = 256, bin = 5;
    auto ref = cosine<T>(n, bin);
    std::vector<std::complex<T>> spec(n / 2 + 1);
    sig::realForward(ref.data(), spec.data(), n);
    for (std::size_t offset : {0, 1}) { // offset 1 makes the buffer unaligned for SIMD
        auto buf = cosine<T>(n, bin, offset);
        T* p = buf.data() + offset;
        sig::realForwardInPlace(p, n);
        // The in-place layout puts the real part of bin k at 2k and its imaginary part at 2k+1,
        // for k from 0 to n/2.
        for (std::size_t k = 0; k <= n / 2; ++k) {
            ASSERT_NEAR(p[2 * k], spec[k].real(), 1e-3);
            ASSERT_NEAR(p[2 * k + 1], spec[k].imag(), 1e-3);
        }
        sig::realInverseInPlace(p, n);
        for (std::size_t t = 0; t < n; ++t)
            ASSERT_NEAR(p[t], double(n) * ref[t], 1e-2);
    }
}

TEST(RealFftLayout, PermHoldsSumAndNyquistInFirstPair) {
    std::vector<float> buf{1, 2, 3, 4, 5, 6, 7, 8, 0, 0};
    sig::realForwardInPlace(buf.data(), 8);
    // For real input the imaginary slot of bin 0 is zero, and the perm layout stores the real
    // Nyquist value there.
    sig::permFromInPlace(buf.data(), 8);
    EXPECT_FLOAT_EQ(buf[0], 36);                            // sum
    EXPECT_FLOAT_EQ(buf[1], 1 - 2 + 3 - 4 + 5 - 6 + 7 - 8); // Nyquist
    // For a ramp 1..N, every bin k>0 has real part -N/2, which here is -4.
    EXPECT_FLOAT_EQ(buf[2], -4);                            // R1 of a ramp
    // The data must go back to the packed layout before the in-place inverse, which then returns 8
    // times the ramp.
    sig::inPlaceFromPerm(buf.data(), 8);
    sig::realInverseInPlace(buf.data(), 8);
    for (int t = 0; t < 8; ++t)
        EXPECT_NEAR(buf[t], 8.0 * (t + 1), 1e-4);
}

template <typename T> class ComplexFft : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexFft, Precisions);

TYPED_TEST(ComplexFft, ToneLandsInItsBinAndRoundTripsInPlace) {
    using T = TypeParam;
    for (std::size_t n : {std::size_t(128), std::size_t(360)}) {
        SCOPED_TRACE(n);
        const std::size_t bin = 7;
        std::vector<std::complex<T>> x(n), spec(n);
        for (std::size_t t = 0; t < n; ++t)
            x[t] = std::polar(T(1), T(2 * std::numbers::pi * double(bin * t) / double(n)));
        sig::complexForward(x.data(), spec.data(), n);
        // A complex exponential puts all its energy in one bin of height n, rather than splitting
        // it between two bins as a cosine does.
        expectLine(spec.data(), n, bin, double(n), 1e-3);
        sig::complexInverse(spec.data(), spec.data(), n); // in place
        for (std::size_t t = 0; t < n; ++t)
            ASSERT_NEAR(std::abs(spec[t] - T(n) * x[t]), 0.0, 1e-3);
        // Transforming the n-scaled signal again gives a line of n·n, up to 129600 for n=360,
        // which is why the tolerance is looser.
        sig::complexForward(spec.data(), spec.data(), n);
        expectLine(spec.data(), n, bin, double(n) * n, 1e-1);
    }
}

TEST(ComplexFftSplit, MatchesInterleaved) {
    const std::size_t n = 64;
    std::vector<float> re(n), im(n);
    std::vector<std::complex<float>> x(n), spec(n);
    for (std::size_t t = 0; t < n; ++t) {
        re[t] = float(std::sin(0.3 * t) + 0.1 * t);
        im[t] = float(std::cos(0.7 * t));
        x[t] = {re[t], im[t]};
    }
    sig::complexForward(x.data(), spec.data(), n);
    sig::complexForwardSplit(re.data(), im.data(), n);
    for (std::size_t k = 0; k < n; ++k) {
        ASSERT_NEAR(re[k], spec[k].real(), 1e-4);
        ASSERT_NEAR(im[k], spec[k].imag(), 1e-4);
    }
}

TEST(FftPlans, ConcurrentCallersGetCorrectResults) {
    std::vector<std::thread> workers;
    std::vector<int> ok(8, 0);
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([w, &ok] {
            // The sizes are 32, 64, 128 and 256, and each is shared by two threads, so callers of
            // equal sizes run at the same time.
            const std::size_t n = std::size_t(32) << (w % 4), bin = 3;
            for (int rep = 0; rep < 20; ++rep) {
                auto x = cosine<float>(n, bin);
                std::vector<std::complex<float>> spec(n / 2 + 1);
                sig::realForward(x.data(), spec.data(), n);
                // A wrong bin height or leakage into the next bin returns early and leaves ok[w]
                // at 0.
                if (std::abs(std::abs(spec[bin]) - n / 2.0) > 1e-3 || std::abs(spec[bin + 1]) > 1e-3)
                    return;
            }
            ok[w] = 1;
        });
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(ok, std::vector<int>(8, 1));
}

} // namespace
