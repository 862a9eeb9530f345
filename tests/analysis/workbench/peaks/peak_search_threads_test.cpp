/*
 * Checks that the threaded SearchPeaks returns exactly what SearchPeaksInOrder returns, field for
 * field and in the same order, on a noisy spectrum of 1048576 points. The cases vary the noise
 * mode, threshold mode, noise window, notches and detect mode. noisySpectrum is built twice per
 * case: the second build places peaks across chunk boundaries counted from the point where the
 * search actually starts.
 */
#include "analysis/workbench/peaks/peak_picking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1 << 20;
constexpr double kFrequencyCalA = 1e7;    // m/z = kFrequencyCalA / frequency, 1 Hz a point
constexpr int kChunk = 32768; // points a thread searches at a time

// Noise with the magnitude statistics of a spectrum, many peaks at random places and peaks
// on and next to every chunk boundary of a search starting at `from`.
SpectrumRecord noisySpectrum(int detectMode, int from) {
    SpectrumRecord r;
    // Point count equal to bandwidth keeps one hertz per point.
    r.point_count = kPoints;
    r.bandwidth = kPoints;
    r.source_kind = SOURCE_BRUKER;
    r.cal_a = kFrequencyCalA;
    r.cal_b = 0;
    r.cal_c = 0;
    r.detect_mode = detectMode;
    // The reference sits 1000 above the last index, so f0 minus any point stays at least 1001 and
    // mzOf never divides by zero.
    if (detectMode == DETECT_NEGATIVE_HETERODYNE)
        r.reference_frequency = kPoints + 1000;
    r.data.resize(kPoints);
    // A fixed seed gives both builds in a case, and both searches, the same samples.
    std::mt19937 rng(11);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    for (float& v : r.data)
        v = std::hypot(gauss(rng), gauss(rng));
    // Adds a Lorentzian of height h that falls to h/2 at i = w, over 51 points, skipping indices
    // outside the data.
    auto peak = [&](int c, float h, float w) {
        for (int i = -25; i <= 25; ++i)
            if (c + i >= 0 && c + i < kPoints)
                r.data[static_cast<std::size_t>(c + i)] += h / (1 + (i / w) * (i / w));
    };
    std::uniform_int_distribution<int> where(0, kPoints - 1);
    std::uniform_real_distribution<float> height(3.0f, 300.0f), width(0.8f, 5.0f);
    for (int p = 0; p < 3000; ++p)
        peak(where(rng), height(rng), width(rng));
    int offset = -3;
    // Boundary peaks start one chunk after from, and their offset cycles -3, -2, ..., 3 and back
    // to -3. This lands peaks just before, on and just after successive boundaries.
    for (int c = from + kChunk; c < kPoints; c += kChunk, offset = offset == 3 ? -3 : offset + 1)
        peak(c + offset, height(rng), width(rng));
    return r;
}

void expectSamePeaks(const PeakSearchOutcome& threaded, const PeakSearchOutcome& inOrder, const char* what) {
    EXPECT_EQ(threaded.result, inOrder.result) << what;
    EXPECT_EQ(threaded.badRange, inOrder.badRange) << what;
    // ASSERT stops here so the loop never indexes past the shorter list.
    ASSERT_EQ(threaded.peaks.size(), inOrder.peaks.size()) << what;
    for (std::size_t i = 0; i < inOrder.peaks.size(); ++i) {
        const PeakEntry &a = threaded.peaks[i].entry, &b = inOrder.peaks[i].entry;
        // Exact equality with no tolerance: the threaded search is required to give identical
        // doubles.
        EXPECT_TRUE(a.apex == b.apex && a.height == b.height && a.mz == b.mz && a.fwhm == b.fwhm &&
                    a.sn == b.sn && a.origin == b.origin &&
                    threaded.peaks[i].frequency == inOrder.peaks[i].frequency)
            << what << ": peak " << i << " at " << b.apex;
    }
}

} // namespace

TEST(PeakSearchThreaded, FindsExactlyThePeaksOfTheSearchInScanOrder) {
    struct Case {
        const char* what;
        int detectMode;
        int snMode, fullWidth, relative;
        float window;
        bool notches;
    };
    const Case cases[] = {
        {"S/N, rolling window", DETECT_DIRECT, 1, 0, 0, 20, false},
        {"S/N, narrow rolling window", DETECT_DIRECT, 1, 0, 0, 4, false},
        {"S/N, whole-range noise", DETECT_DIRECT, 1, 1, 0, 20, false},
        {"thresholds, rolling window", DETECT_DIRECT, 0, 0, 0, 20, false},
        {"relative thresholds", DETECT_DIRECT, 0, 0, 1, 20, false},
        {"S/N with notches", DETECT_DIRECT, 1, 0, 0, 20, true},
        {"S/N, negative heterodyne", DETECT_NEGATIVE_HETERODYNE, 1, 0, 0, 20, false},
    };
    for (const Case& c : cases) {
        PeakSearchSettings s;
        s.SnModeFlag = c.snMode;
        s.FullWidthNoiseFlag = c.fullWidth;
        s.RelativeThresholdFlag = c.relative;
        s.SnRatio = 3;
        s.ShoulderSnRatio = 2;
        s.PeakThreshold = c.relative ? 2.0f : 8.0f;
        s.NoiseThreshold = c.relative ? 1.0f : 3.0f;
        s.MinPeakWidth = 3;
        s.NoiseWindowWidth = c.window;
        SpectrumRecord r = noisySpectrum(c.detectMode, 0);
        const double f0 = r.reference_frequency;
        const auto mzOf = [&](double point) {
            return kFrequencyCalA / (c.detectMode == DETECT_NEGATIVE_HETERODYNE ? f0 - point : point);
        };
        // In negative heterodyne mode m/z rises with the point index, so min and max keep the low
        // bound below the high one in both modes. The half-point offsets put the bounds between
        // points.
        s.SearchLowMz = std::min(mzOf(5000.5), mzOf(kPoints - 20.5));
        s.SearchHighMz = std::max(mzOf(5000.5), mzOf(kPoints - 20.5));
        int start = 0, end = 0;
        ASSERT_TRUE(SearchPointRange(r, s.SearchLowMz, s.SearchHighMz, start, end)) << c.what;
        // Rebuilt so the boundary peaks sit at multiples of kChunk from the start point, which is
        // known only after SearchPointRange.
        r = noisySpectrum(c.detectMode, start); // peaks across the boundaries of this search
        NotchTable notches;
        if (c.notches)
            notches = {true, 2, {{mzOf(300000), mzOf(290000)}, {mzOf(120000), mzOf(100000)}}};
        // In direct mode mzOf falls as the point rises, so each row is swapped to low then high.
        // The rows are then sorted by their lower bound.
        for (auto& row : notches.rows)
            if (row.first > row.second)
                std::swap(row.first, row.second);
        std::sort(notches.rows.begin(), notches.rows.end());
        const PeakSearchOutcome inOrder = SearchPeaksInOrder(r, s, notches);
        // More than 1000 peaks makes the comparison cover many peaks.
        ASSERT_GT(inOrder.result, 1000) << c.what;
        expectSamePeaks(SearchPeaks(r, s, notches), inOrder, c.what);
    }
}
