/*
 * Tests EstimateNoise against a direct level-by-level reimplementation, both on a single window
 * and on a window large enough to be split over threads. Further tests cover Gaussian windows and
 * constant or empty windows. QZX_smooth is checked on its own because the estimate and the
 * reference both smooth their level counts with it. The NoiseWindow tests check how an m/z centre
 * and width become a clamped, ordered point range through the record's calibration.
 */
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/noise_estimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The estimate as the noise window's definition states it, counting each level in a sorted copy.
NoiseEstimate referenceEstimate(std::vector<float> window, double halfWidth) {
    std::vector<double> d(window.begin(), window.end());
    std::vector<double> sorted = d;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // The median takes the middle value, or the mean of the middle two when n is even.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    double mean = 0;
    for (double v : d)
        mean += v;
    mean /= n;
    double ss = 0;
    for (double v : d)
        ss += (v - mean) * (v - mean);
    const double sigma = n > 1 ? std::sqrt(ss / (n - 1)) : 0;
    // The 100 levels run from 50 steps below the median to 49 above. With halfWidth 50, one step
    // is sigma/50, so the levels cover about one sigma on each side.
    const double step = sigma / halfWidth;
    double count[100];
    for (int k = 0; k < 100; ++k) {
        const double t = std::max(0.0, median + (k - 50) * step);
        // lower_bound counts the values strictly below the level. Levels under 0 are raised to 0.
        count[k] = static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), t) - sorted.begin());
    }
    for (int p = 0; p < 5; ++p)
        QZX_smooth(count, 100, 5);
    double slope[100];
    for (int j = 1; j < 99; ++j)
        slope[j] = (count[j + 1] - count[j - 1]) * 0.5;
    // The end slopes use one-sided second-order differences, so all 100 levels get a slope.
    slope[0] = (-3 * count[0] + 4 * count[1] - count[2]) * 0.5;
    slope[99] = (3 * count[99] - 4 * count[98] + count[97]) * 0.5;
    int kmax = 0;
    for (int k = 1; k < 100; ++k)
        if (slope[k] > slope[kmax])
            kmax = k;
    int steep = 0;
    for (double s : slope)
        steep += s > 0.5 * slope[kmax];
    // The level is the steepest point of the smoothed count curve. The width is half a step per
    // level whose slope exceeds half the steepest.
    return {median + (kmax - 50) * step, 0.5 * step * steep};
}

// A record whose m/z is A / point (Bruker law with B = 0 and C = 0, detect mode direct, 1 Hz
// per point), so windows in m/z map to known point ranges.
SpectrumRecord inverseMassRecord(std::vector<float> data, double a = 1e6) {
    SpectrumRecord r;
    r.point_count = static_cast<int>(data.size());
    r.bandwidth = r.point_count;
    r.source_kind = SOURCE_BRUKER;
    r.cal_a = a;
    r.cal_b = 0;
    r.cal_c = 0;
    r.data.assign(data.begin(), data.end());
    return r;
}

} // namespace

// A window of 5 shrinks near each end to stay centred, so index 1 averages three values and index
// 0 only itself. v[2] sums 0, 1, 4, 9 and 16, the unsmoothed squares, which shows the averages
// never reuse smoothed output.
TEST(QzxSmooth, EndsAverageFewerValuesAndEveryAverageUsesTheInput) {
    double v[100];
    for (int i = 0; i < 100; ++i)
        v[i] = i * i;
    QZX_smooth(v, 100, 5);
    EXPECT_DOUBLE_EQ(v[0], 0);                          // one value
    EXPECT_DOUBLE_EQ(v[1], (0 + 1 + 4) / 3.0);          // three values
    EXPECT_DOUBLE_EQ(v[2], (0 + 1 + 4 + 9 + 16) / 5.0); // five values
    EXPECT_DOUBLE_EQ(v[98], (97 * 97 + 98 * 98 + 99 * 99) / 3.0);
    EXPECT_DOUBLE_EQ(v[99], 99 * 99);
}

TEST(NoiseEstimate, OnePassCountingMatchesALevelByLevelCount) {
    std::mt19937 rng(7);
    std::normal_distribution<float> gauss(3.0f, 1.5f);
    struct Case {
        int n;
        double halfWidth;
        bool quantised; // many ties on the levels
    };
    // The cases mix odd and even n for both median branches, tiny windows of 2 and 3, large
    // windows of 40000 and more, and quarter-step quantised values that put many ties on the level
    // boundaries. Exact equality is required.
    for (const Case c : {Case{1001, 50, false}, Case{1000, 50, false}, Case{400, 0.7, false},
                         Case{999, 50, true}, Case{3, 10, false}, Case{2, 1, true}, Case{40000, 50, false},
                         Case{40001, 0.7, true}, Case{40002, 5, true}}) {
        std::vector<float> w(c.n);
        for (float& v : w)
            v = c.quantised ? std::round(gauss(rng) * 4) / 4 : gauss(rng);
        const auto got = EstimateNoise(w, c.halfWidth);
        ASSERT_TRUE(got);
        const NoiseEstimate want = referenceEstimate(w, c.halfWidth);
        EXPECT_EQ(got->level, want.level) << c.n;
        EXPECT_EQ(got->width, want.width) << c.n;
    }
}

TEST(NoiseEstimate, WindowsSplitOverThreadsAgreeWithTheLevelByLevelCount) {
    std::mt19937 rng(13);
    std::normal_distribution<float> gauss(2.0f, 1.0f);
    // 2^20 + 5 points is large enough for the estimate to split the window over threads, with a
    // remainder that does not divide evenly.
    std::vector<float> w((1 << 20) + 5);
    for (float& v : w)
        v = std::fabs(gauss(rng));
    const auto got = EstimateNoise(w, 20);
    ASSERT_TRUE(got);
    const NoiseEstimate want = referenceEstimate(w, 20);
    // The partial sums add up in another order: agreement to rounding.
    EXPECT_NEAR(got->level, want.level, 1e-9);
    EXPECT_NEAR(got->width, want.width, 1e-9);
}

TEST(NoiseEstimate, GaussianNoiseGivesALevelNearTheMedianAndAWidthGrowingWithSigma) {
    std::mt19937 rng(11);
    double widths[2];
    int i = 0;
    for (float sigma : {1.0f, 3.0f}) {
        std::normal_distribution<float> gauss(100.0f, sigma);
        std::vector<float> w(20000);
        for (float& v : w)
            v = gauss(rng);
        const auto e = EstimateNoise(w, 50);
        ASSERT_TRUE(e);
        EXPECT_NEAR(e->level, 100.0, 0.2 * sigma);
        widths[i++] = e->width;
    }
    // Tripling sigma should widen the estimate by more than 2.5 times, since each step grows with
    // sigma.
    EXPECT_GT(widths[1], 2.5 * widths[0]);
}

TEST(NoiseEstimate, ConstantWindowGivesItsValueAndNoWidth) {
    const auto e = EstimateNoise(std::vector<float>(50, 4.0f), 10);
    ASSERT_TRUE(e);
    // With sigma 0 every level equals the median, so the level is 4 and the width 0.
    EXPECT_EQ(e->level, 4.0);
    EXPECT_EQ(e->width, 0.0);
    // Even with a half width of 0, the estimate still returns the median of 1, 2 and 3.
    const auto zeroWindow = EstimateNoise(std::vector<float>{1, 2, 3}, 0);
    ASSERT_TRUE(zeroWindow);
    EXPECT_EQ(zeroWindow->level, 2.0);
    EXPECT_FALSE(EstimateNoise({}, 10));
}

TEST(NoiseWindow, BoundsAreOrderedAndClampedToTheData) {
    // m/z = 1e6 / point over 1000 points: m/z 10000 at point 100, 2000 at point 500.
    const SpectrumRecord r = inverseMassRecord(std::vector<float>(1000, 1.0f));
    // The window is the centre ± half the width in m/z. Both point ends are rounded down, so
    // 498.75 and 501.25 become 498 and 501.
    auto w = NoiseWindowPoints(r, 2000, 10); // m/z 1995..2005: points 498.75..501.25
    ASSERT_TRUE(w);
    EXPECT_EQ(w->first, 498);
    EXPECT_EQ(w->second, 501);
    w = NoiseWindowPoints(r, 1000, 200); // m/z 900..1100: points 909..1111, cut at 999
    ASSERT_TRUE(w);
    EXPECT_EQ(w->first, 909);
    EXPECT_EQ(w->second, 999);
    // The m/z span runs from 500 to about 2e6. Its low-mass end lies at point 2000 and is cut to
    // 999, and the high-mass end rounds down to point 0.
    w = NoiseWindowPoints(r, 1e6, 1.999e6); // reaches below point 1: starts at 0
    ASSERT_TRUE(w);
    EXPECT_EQ(w->first, 0);
    // m/z 495..505 maps to points of about 1980..2020, all past point 999, so no window exists and
    // CalculateNoise returns no estimate.
    EXPECT_FALSE(NoiseWindowPoints(r, 500, 10)); // points ~2000: beyond the data
    EXPECT_FALSE(CalculateNoise(r, 500, 10));
    SpectrumRecord negative = r;
    negative.detect_mode = DETECT_NEGATIVE_HETERODYNE; // f = f0 - i: m/z rises with the index
    negative.reference_frequency = 1000;
    // For negative heterodyne the index order flips, but the bounds still come back ordered.
    w = NoiseWindowPoints(negative, 2000, 10); // f 498.75..501.25: points 498.75..501.25
    ASSERT_TRUE(w);
    EXPECT_LE(w->first, w->second);
    EXPECT_EQ(w->first, 498);
}

TEST(NoiseWindow, EstimateReadsOnlyTheWindow) {
    std::vector<float> d(1000, 1.0f);
    // The high values end at point 489, below the window's first point, so a level of exactly 1
    // shows that nothing outside the window was read.
    for (int i = 0; i < 490; ++i)
        d[i] = 500.0f; // far from the window
    const SpectrumRecord r = inverseMassRecord(d);
    const auto e = CalculateNoise(r, 1500, 200); // points 645..714
    ASSERT_TRUE(e);
    EXPECT_EQ(e->level, 1.0);
}
