#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/noise_estimation.h"
#include "analysis/workbench/peaks/peak_picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kA = 1e6; // m/z = kA / point

// 1000 points on a floor of 1.0; m/z = 1e6 / point (Bruker law with B = C = 0, 1 Hz a point).
SpectrumRecord floorRecord(int n = 1000, float floor = 1.0f) {
    SpectrumRecord r;
    r.point_count = n;
    r.bandwidth = n;
    r.source_kind = SOURCE_BRUKER;
    r.cal_a = kA;
    r.cal_b = 0;
    r.cal_c = 0;
    r.data.assign(static_cast<std::size_t>(n), floor);
    return r;
}

void put(SpectrumRecord& r, int at, std::initializer_list<float> samples) {
    for (float v : samples)
        r.data[static_cast<std::size_t>(at++)] = v;
}

// Threshold-mode settings searching data points [first, last].
PeakSearchSettings pointRange(int first, int last) {
    PeakSearchSettings s;
    s.SearchLowMz = kA / (last + 0.5);
    s.SearchHighMz = kA / (first + 0.5);
    s.PeakThreshold = 5;
    s.NoiseThreshold = 2;
    s.MinPeakWidth = 3;
    s.NoiseWindowWidth = 100;
    return s;
}

PeakSearchOutcome search(const SpectrumRecord& r, const PeakSearchSettings& s) {
    return SearchPeaks(r, s, {});
}

std::vector<double> apexes(const PeakSearchOutcome& o) {
    std::vector<double> a;
    for (const FoundPeak& p : o.peaks)
        a.push_back(std::round(p.entry.apex));
    return a;
}

} // namespace

TEST(PeakSearch, ParabolicApexHeightAndHalfHeightWidthOfAPeak) {
    SpectrumRecord r = floorRecord();
    put(r, 198, {2, 6, 10, 8, 3});
    const PeakSearchOutcome o = search(r, pointRange(100, 900));
    ASSERT_EQ(o.result, 1);
    const PeakEntry& p = o.peaks[0].entry;
    // Parabola through (-1, 6), (0, 10), (1, 8): c2 = -3, c1 = 1, vertex at +1/6.
    EXPECT_DOUBLE_EQ(p.apex, 200 + 1.0 / 6);
    EXPECT_EQ(p.height, static_cast<double>(static_cast<float>(10 + 1.0 / 6 - 3.0 / 36)));
    EXPECT_DOUBLE_EQ(p.mz, SPt_tomass(200 + 1.0 / 6, r));
    EXPECT_DOUBLE_EQ(o.peaks[0].frequency, 200 + 1.0 / 6);
    // Half height 5: left crossing 198 + 3/4 between 2 and 6, right 201 + 3/5 between 8 and 3.
    EXPECT_DOUBLE_EQ(p.fwhm, std::fabs(SPt_tomass(201.6, r) - SPt_tomass(198.75, r)));
    EXPECT_EQ(p.origin, 0);
}

TEST(PeakSearch, ThresholdWidthAndShoulderRejection) {
    SpectrumRecord r = floorRecord();
    put(r, 198, {2, 6, 10, 8, 3}); // segment 196..204: nine points wide, top 10
    struct Case {
        const char* what;
        float peak, shoulder;
        double minWidth;
        int found;
    };
    for (const Case c : {Case{"accepted", 5, 2, 9, 1}, Case{"apex not above the peak level", 10, 2, 3, 0},
                         Case{"narrower than the minimum width", 5, 2, 10, 0},
                         Case{"top under the shoulder level", 5, 10.5f, 3, 0}}) {
        PeakSearchSettings s = pointRange(100, 900);
        s.PeakThreshold = c.peak;
        s.NoiseThreshold = c.shoulder;
        s.MinPeakWidth = c.minWidth;
        EXPECT_EQ(search(r, s).result, c.found) << c.what;
    }
}

TEST(PeakSearch, ApexOnTheFirstOrLastPointOfTheRangeIsNotReported) {
    SpectrumRecord r = floorRecord();
    put(r, 198, {2, 6, 10, 8, 3});
    EXPECT_EQ(search(r, pointRange(200, 900)).result, 0);
    EXPECT_EQ(search(r, pointRange(100, 200)).result, 0);
    EXPECT_EQ(search(r, pointRange(199, 900)).result, 1);
}

TEST(PeakSearch, FlatTopTakesTheFirstMaximumWhereTheClimbStopped) {
    SpectrumRecord r = floorRecord();
    put(r, 196, {2, 10, 10, 10, 2});
    const PeakSearchOutcome o = search(r, pointRange(100, 900));
    ASSERT_EQ(o.result, 1);
    // Parabola through (-1, 2), (0, 10), (1, 10): c2 = -4, c1 = 4, vertex at +1/2, height 11.
    EXPECT_DOUBLE_EQ(o.peaks[0].entry.apex, 197.5);
    EXPECT_EQ(o.peaks[0].entry.height, 11.0);
}

TEST(PeakSearch, RelativeThresholdUsesTheTruncatedRangeMaximum) {
    for (float small : {19.85f, 19.75f}) {
        SpectrumRecord r = floorRecord();
        put(r, 298, {20, 70, 99.9f, 60, 10});
        put(r, 598, {5, 15, small, 12, 4});
        PeakSearchSettings s = pointRange(100, 900);
        s.RelativeThresholdFlag = 1;
        s.PeakThreshold = 20; // 20 % of 99 (not of 99.9) = 19.8
        s.NoiseThreshold = 5;
        EXPECT_EQ(search(r, s).result, small > 19.8f ? 2 : 1) << small;
    }
}

TEST(PeakSearch, PeaksComeInScanOrderFromHighToLowMz) {
    SpectrumRecord r = floorRecord();
    for (int at : {300, 500, 700})
        put(r, at - 2, {2, 6, 10, 8, 3});
    EXPECT_EQ(apexes(search(r, pointRange(100, 900))), (std::vector<double>{300, 500, 700}));
    // Detect mode 3: m/z rises with the point index, and the bounds are exchanged.
    r.detect_mode = DETECT_NEGATIVE_HETERODYNE;
    r.reference_frequency = 1000; // f = 1000 - point
    PeakSearchSettings s = pointRange(100, 900);
    s.SearchLowMz = kA / (1000 - 100.5);
    s.SearchHighMz = kA / (1000 - 900.5);
    const PeakSearchOutcome o = search(r, s);
    EXPECT_EQ(apexes(o), (std::vector<double>{300, 500, 700}));
    EXPECT_LT(o.peaks[0].entry.mz, o.peaks[2].entry.mz);
}

TEST(PeakSearch, NotchesSplitTheRangeFromHighToLowMz) {
    NotchTable notches{true, 2, {{400, 410}, {600, 605}}};
    EXPECT_EQ(SearchSubRanges(200, 1000, notches),
              (std::vector<std::pair<double, double>>{{605, 1000}, {410, 600}, {200, 400}}));
    EXPECT_TRUE(SearchSubRanges(200, 1000, NotchTable{true, -1, {}}).empty());
    EXPECT_EQ(SearchSubRanges(200, 1000, NotchTable{true, 5, {{300, 310}}}).size(), 2u); // rows that exist

    SpectrumRecord r = floorRecord();
    for (int at : {300, 500, 700}) // m/z 3333, 2000, 1429
        put(r, at - 2, {2, 6, 10, 8, 3});
    const PeakSearchOutcome o = SearchPeaks(r, pointRange(100, 900), NotchTable{true, 1, {{1990, 2010}}});
    EXPECT_EQ(apexes(o), (std::vector<double>{300, 700}));
    EXPECT_EQ(SearchPeaks(r, pointRange(100, 900), NotchTable{true, -1, {}}).result, 0);
}

TEST(PeakSearch, HalfHeightCrossingsStayInsideTheData) {
    // Right edge: the peak never falls to half height before the last point.
    SpectrumRecord r = floorRecord();
    put(r, 994, {2, 8, 10, 9, 8, 7});
    PeakSearchOutcome o = search(r, pointRange(900, 999));
    ASSERT_EQ(o.result, 1);
    EXPECT_DOUBLE_EQ(o.peaks[0].entry.fwhm, std::fabs(SPt_tomass(999, r) - SPt_tomass(994.5, r)));

    // Left edge: a range from point 0 whose peak is already above half height there.
    SpectrumRecord left = floorRecord();
    left.detect_mode = DETECT_POSITIVE_HETERODYNE;
    left.reference_frequency = 1000; // f = 1000 + point, m/z = 1e6 / f
    put(left, 0, {8, 10, 6, 1});
    PeakSearchSettings s = pointRange(0, 0);
    s.SearchHighMz = 1e12; // before the first point: the range starts at 0
    s.SearchLowMz = kA / (1000 + 500.5);
    o = search(left, s);
    ASSERT_EQ(o.result, 1);
    // Half height 5: left crossing clamped to point 0, right 2 + 1/5 between 6 and 1.
    EXPECT_DOUBLE_EQ(o.peaks[0].entry.fwhm, std::fabs(SPt_tomass(2.2, left) - SPt_tomass(0, left)));
}

TEST(PeakSearch, RangesOutsideTheDataAreRefused) {
    SpectrumRecord r = floorRecord();
    put(r, 198, {2, 6, 10, 8, 3});
    PeakSearchSettings beyond = pointRange(0, 0);
    beyond.SearchLowMz = 100; // points 5000 .. 10000
    beyond.SearchHighMz = 200;
    EXPECT_TRUE(search(r, beyond).badRange);
    EXPECT_EQ(search(r, beyond).result, 0);
    EXPECT_TRUE(search(r, pointRange(500, 502)).badRange);
    PeakSearchSettings nan = pointRange(100, 900);
    nan.SearchLowMz = std::nan("");
    EXPECT_TRUE(search(r, nan).badRange);
    // A sub-range of two points refuses the whole search, dropping earlier ranges' peaks.
    const PeakSearchOutcome o =
        SearchPeaks(r, pointRange(100, 900), NotchTable{true, 1, {{kA / 899.5, kA / 899}}});
    EXPECT_TRUE(o.badRange);
    EXPECT_TRUE(o.peaks.empty());
    // The record says more points than it holds: only the held samples are searched.
    SpectrumRecord shortData = floorRecord();
    shortData.data.resize(150);
    put(shortData, 145, {2, 6, 10, 8, 3});
    EXPECT_EQ(search(shortData, pointRange(100, 900)).result, 0);
}

TEST(PeakSearch, SignalToNoiseModeWithFullWidthNoise) {
    // A floor of uniform noise in [9.9, 10.1] with two peaks of raw apex 11 and 10.3.
    SpectrumRecord r = floorRecord(4000);
    r.bandwidth = 4000;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> uniform(9.9f, 10.1f);
    for (float& v : r.data)
        v = uniform(rng);
    put(r, 1498, {10.3f, 10.6f, 11, 10.6f, 10.3f});
    put(r, 2498, {10.15f, 10.2f, 10.3f, 10.2f, 10.15f});
    PeakSearchSettings s = pointRange(1000, 3000);
    s.SnModeFlag = 1;
    s.ShoulderSnRatio = 2;
    s.FullWidthNoiseFlag = 1;
    s.NoiseWindowWidth = static_cast<float>(std::fabs(s.SearchHighMz - s.SearchLowMz));
    int start = 0, end = 0;
    ASSERT_TRUE(SearchPointRange(r, s.SearchLowMz, s.SearchHighMz, start, end));
    const auto noise = CalculateNoise(r, (SPt_tomass(start, r) + SPt_tomass(end, r)) / 2, s.NoiseWindowWidth);
    ASSERT_TRUE(noise);
    ASSERT_GT(noise->width, 0);
    ASSERT_LT(noise->level + 2 * noise->width, 10.2); // shoulder level under the peaks' tops
    struct Case {
        double level; // peak level the S/N ratio is chosen to give
        std::vector<double> apexes;
    };
    for (const Case& c : {Case{10.6, {1500}}, Case{10.2, {1500, 2500}}, Case{11.5, {}}}) {
        s.SnRatio = static_cast<float>((c.level - noise->level) / noise->width);
        const PeakSearchOutcome o = SearchPeaks(r, s, {});
        EXPECT_EQ(apexes(o), c.apexes) << c.level;
        for (const FoundPeak& p : o.peaks)
            EXPECT_DOUBLE_EQ(p.entry.sn, (p.entry.height - noise->level) / noise->width);
    }

    // In threshold mode a whole-range noise above the user's peak threshold stops the search.
    s.SnModeFlag = 0;
    s.PeakThreshold = 5; // the noise lies near 10
    const PeakSearchOutcome stopped = SearchPeaks(r, s, {});
    EXPECT_EQ(stopped.result, kNoiseAbovePeakLevel);
    EXPECT_TRUE(stopped.peaks.empty());
    // Under the threshold the noise sets the levels with the multiplier 3.
    s.PeakThreshold = 50;
    s.SnRatio = 1000; // not used in threshold mode
    EXPECT_FALSE(SearchPeaks(r, s, {}).peaks.empty());
}

TEST(PeakSearch, RollingNoiseIsRecomputedEveryHalfWindow) {
    SpectrumRecord r = floorRecord(4000);
    r.bandwidth = 4000;
    std::mt19937 rng(5);
    std::normal_distribution<float> gauss(10.0f, 1.0f);
    for (float& v : r.data)
        v = gauss(rng);
    PeakSearchSettings s = pointRange(400, 3600); // m/z 2500 .. 278
    s.PeakThreshold = 0;
    s.NoiseThreshold = 0;
    s.MinPeakWidth = 0;
    s.NoiseWindowWidth = 200;
    int estimates = 0;
    const PeakSearchOutcome o = SearchPeaks(r, s, {}, [&] { ++estimates; });
    // (2500 - 278) / 100 = 22 moves of half a window, far fewer than the candidates.
    EXPECT_GE(estimates, 20);
    EXPECT_LE(estimates, 24);
    EXPECT_GT(o.result, 10 * estimates);
    for (const FoundPeak& p : o.peaks)
        EXPECT_TRUE(std::isfinite(p.entry.sn));
}

TEST(PeakSearchProfile, MassListPeakWithInterpolatedMzAndRawWidth) {
    SpectrumRecord r;
    r.point_count = 1000;
    r.data.assign(1000, 1.0f);
    r.x_data.resize(1000);
    for (int i = 0; i < 1000; ++i)
        r.x_data[i] = 100 + 0.01 * i;
    put(r, 198, {2, 6, 10, 8, 3});
    put(r, 598, {2, 6, 10, 8, 3}); // m/z 106: outside the range below
    PeakSearchSettings s;
    s.SearchLowMz = 104.9;  // truncated to 104
    s.SearchHighMz = 100.5; // swapped, truncated to 100
    s.PeakThreshold = 5;
    s.NoiseThreshold = 2;
    s.MinPeakWidth = 3;
    PeakSearchOutcome o = SearchPeaksProfile(r, s, 10);
    ASSERT_EQ(o.result, 1);
    const PeakEntry& p = o.peaks[0].entry;
    EXPECT_DOUBLE_EQ(p.mz, r.x_data[200] + (1.0 / 6) * (r.x_data[201] - r.x_data[199]) / 2);
    EXPECT_DOUBLE_EQ(p.apex, 200 + 1.0 / 6);
    EXPECT_DOUBLE_EQ(p.fwhm, std::fabs(r.x_data[199] - r.x_data[202]));
    EXPECT_EQ(p.sn, 0);
    EXPECT_EQ(o.peaks[0].frequency, 0);
    // Relative thresholds are percent of the given spectrum maximum.
    s.RelativeThresholdFlag = 1;
    s.PeakThreshold = 50;
    s.NoiseThreshold = 10;
    EXPECT_EQ(SearchPeaksProfile(r, s, 21).result, 0); // level 10.5 over the apex
    EXPECT_EQ(SearchPeaksProfile(r, s, 19).result, 1); // level 9.5
}
