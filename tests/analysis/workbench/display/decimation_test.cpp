/*
 * Checks display trace building, the range clamps and the export of displayed data.
 * BuildDisplayTrace draws the shown samples one for one when there are few. Otherwise it emits a
 * min/max pair per bin. The threshold is twice the graph width for point and time units, and 4000
 * for m/z and frequency units. The range functions clamp the shown and home ranges into the data
 * before reading. The export follows the same binning but keeps raw intensities. A brute-force
 * oracle checks each bin.
 */
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/display/decimation.h"
#include "analysis/workbench/display/display_ranges.h"
#include "analysis/workbench/display/displayed_data_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// A slot of n samples with a pseudo-random signal and one tall peak, shown over [first, last].
SpectrumSlot makeSlot(int n, int unit, double first, double last) {
    // The signal stays within about ±10 plus 0 to 12, so the 1000 sample at n/3 is always the
    // maximum the tests look for.
    SpectrumSlot s;
    SpectrumRecord& r = s.spectrum;
    r.point_count = n;
    r.domain = unit == XUNIT_POINT || unit == XUNIT_TIME_MS ? DOMAIN_TRANSIENT : DOMAIN_FREQUENCY_MZ;
    r.bandwidth = 2e6;
    r.data.resize(n);
    for (int i = 0; i < n; ++i)
        r.data[i] = static_cast<float>(std::sin(i * 0.37) * 10 + (i * 7919 % 13));
    r.data[n / 3] = 1000;
    s.x_unit = unit;
    s.shown_first = first;
    s.shown_last = last;
    return s;
}

// Brute-force extremes over the clamped inclusive bin, the oracle for every decimated pair.
std::pair<float, float> oracle(std::span<const float> d, double lo, double hi) {
    // Both ends are truncated, swapped if reversed and clamped to the data, and the end is
    // inclusive, as for a decimation bin.
    long a = static_cast<long>(lo), b = static_cast<long>(hi);
    long start = std::max(std::min(a, b), 0L), end = std::min<long>(std::max(a, b), d.size() - 1);
    auto [mn, mx] = std::minmax_element(d.begin() + start, d.begin() + end + 1);
    return {*mn, *mx};
}

} // namespace

TEST(DisplayTrace, PointUnitsDecimateAbove2W) {
    struct Case {
        int unit;
        int n;     // points in the shown range
        int count; // points drawn
    } cases[] = {
        {XUNIT_POINT, 200, 200},   {XUNIT_POINT, 201, 200},    {XUNIT_TIME_MS, 200, 200},
        {XUNIT_TIME_MS, 201, 200}, {XUNIT_POINT, 100000, 200},
    };
    // The threshold is 2W = 200: 200 points are drawn as they are, and 201 become 100 min/max
    // pairs.
    const int w = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " n " << c.n);
        SpectrumSlot s = makeSlot(c.n + 10, c.unit, 5, 5 + c.n - 1);
        TracePoints t;
        Extremes local;
        ASSERT_TRUE(BuildDisplayTrace(s, w, t, &local));
        ASSERT_EQ(static_cast<int>(t.x.size()), c.count);
        // The local extremes cover the whole shown range, not just one bin.
        auto [localMin, localMax] = oracle(s.spectrum.data, 5, 5 + c.n - 1); // read in the bins' pass
        EXPECT_EQ(local.min, localMin);
        EXPECT_EQ(local.max, localMax);
        // Time in ms is index · 1000 / (2 · bandwidth), so with 2e6 each point is 0.00025 ms.
        const double scale = c.unit == XUNIT_TIME_MS ? 1000.0 / (2 * s.spectrum.bandwidth) : 1.0;
        if (c.count == c.n) {
            for (int i = 0; i < c.n; ++i) {
                EXPECT_DOUBLE_EQ(t.x[i], (5 + i) * scale);
                EXPECT_EQ(t.y[i], s.spectrum.data[5 + i]);
            }
            continue;
        }
        // For n = 201, step is 2.01. Bin j covers 5 + j·step to that plus step - 1, and its two
        // points share one x, min first then max.
        const double step = static_cast<double>(c.n) / w;
        for (int j = 0; j < w; ++j) {
            EXPECT_DOUBLE_EQ(t.x[2 * j], (j * step + 5) * scale);
            EXPECT_EQ(t.x[2 * j], t.x[2 * j + 1]);
            auto [mn, mx] = oracle(s.spectrum.data, 5 + j * step, 5 + j * step + step - 1);
            EXPECT_EQ(t.y[2 * j], mn);
            EXPECT_EQ(t.y[2 * j + 1], mx);
        }
        if (c.n > 1000) {
            EXPECT_EQ(*std::max_element(t.y.begin(), t.y.end()), 1000.0f); // the peak survives
        }
    }
}

// The width of 300 does not matter here: exactly 4000 points are drawn whole, and more become 2000
// pairs.
TEST(DisplayTrace, SpectrumUnitsDecimateAbove4000) {
    for (int unit : {XUNIT_MZ, XUNIT_FREQUENCY_KHZ}) {
        for (int n : {4000, 4001, 50000}) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " n " << n);
            SpectrumSlot s = makeSlot(n + 100, unit, 50, 50 + n - 1);
            TracePoints t;
            ASSERT_TRUE(BuildDisplayTrace(s, 300, t));
            ASSERT_EQ(t.x.size(), 4000u);
            if (n == 4000) {
                EXPECT_EQ(t.y[0], s.spectrum.data[50]);
                EXPECT_EQ(t.y[3999], s.spectrum.data[4049]);
            } else {
                EXPECT_EQ(*std::max_element(t.y.begin(), t.y.end()), 1000.0f);
            }
        }
    }
}

TEST(DisplayTrace, MassOrderFollowsDecimation) {
    // Point order runs from high to low m/z; the decimated bins run from low to high m/z.
    SpectrumSlot whole = makeSlot(100000, XUNIT_MZ, 1000, 4999);
    SpectrumSlot binned = makeSlot(100000, XUNIT_MZ, 1000, 5000);
    TracePoints a, b;
    BuildDisplayTrace(whole, 500, a);
    BuildDisplayTrace(binned, 500, b);
    EXPECT_TRUE(std::is_sorted(a.x.rbegin(), a.x.rend()));
    EXPECT_TRUE(std::is_sorted(b.x.begin(), b.x.end()));
    EXPECT_NEAR(b.x.front(), SPt_tomass(5000, binned.spectrum), 1e-6 * b.x.front());
    EXPECT_NEAR(b.x.back(), SPt_tomass(1000, binned.spectrum), 1e-6 * b.x.back());
}

TEST(DisplayTrace, HeterodyneFrequencyBinsCoverTheRange) {
    // In negative heterodyne mode the first x equals point 1's frequency from Pt_tofreq, in kHz.
    SpectrumSlot s = makeSlot(20000, XUNIT_FREQUENCY_KHZ, 0, 19998);
    s.spectrum.detect_mode = DETECT_NEGATIVE_HETERODYNE;
    s.spectrum.reference_frequency = 500000;
    TracePoints t;
    BuildDisplayTrace(s, 300, t);
    ASSERT_EQ(t.x.size(), 4000u);
    double p = 0, f = 0;
    Pt_tofreq(&p, &f, 1, s.spectrum);
    EXPECT_DOUBLE_EQ(t.x[0], f / 1000);
    EXPECT_EQ(*std::max_element(t.y.begin(), t.y.end()), 1000.0f);
}

TEST(DisplayTrace, ExplicitXIsDrawnWhole) {
    // Explicit x data is drawn whole even above 4000 points.
    SpectrumSlot s = makeSlot(9000, XUNIT_PEAK_LIST, 0, 8999);
    s.spectrum.domain = DOMAIN_EXPLICIT_X;
    s.spectrum.x_data.resize(9000);
    for (int i = 0; i < 9000; ++i)
        s.spectrum.x_data[i] = 100 + i * 0.5;
    TracePoints t;
    BuildDisplayTrace(s, 100, t);
    ASSERT_EQ(t.x.size(), 9000u);
    EXPECT_EQ(t.x[8999], 100 + 8999 * 0.5);
    s.x_unit = 9; // an unknown unit draws nothing
    EXPECT_FALSE(BuildDisplayTrace(s, 100, t));
    EXPECT_TRUE(t.x.empty());
}

TEST(DisplayRanges, FreshSlotShowsOneToNMinusTwo) {
    SpectrumSlot s = makeSlot(1000, XUNIT_POINT, 0, 0);
    // A fresh slot shows 1 to n - 1 with y_max as the global maximum. Set_Local_MinMax then pulls
    // the end to n - 2.
    InitializeDisplayState(s);
    EXPECT_EQ(s.shown_first, 1);
    EXPECT_EQ(s.shown_last, 999);
    EXPECT_EQ(s.y_max, 1000.0f);
    Set_Local_MinMax(s);
    EXPECT_EQ(s.shown_last, 998);
    EXPECT_EQ(s.local_y_max, 1000.0f);
}

// A chromatogram has one point per file of its series: every one of them is drawn.
TEST(DisplayRanges, FreshChromatogramShowsEveryFile) {
    SpectrumSlot s = makeSlot(4, XUNIT_CHROMATOGRAM, 0, 0);
    s.spectrum.domain = DOMAIN_CHROMATOGRAM;
    s.spectrum.x_data = {10, 20, 30, 40};
    InitializeDisplayState(s);
    s.x_unit = XUNIT_CHROMATOGRAM;
    Set_Local_MinMax(s);
    EXPECT_EQ(s.shown_first, 0);
    EXPECT_EQ(s.shown_last, 3);
    TracePoints t;
    BuildDisplayTrace(s, 100, t);
    EXPECT_EQ(t.x, (std::vector<double>{10, 20, 30, 40}));
}

TEST(DisplayRanges, ClampsKeepReadsInsideTheData) {
    struct Case {
        const char* name;
        int n;
        double first, last;
        double wantFirst, wantLast;
    } cases[] = {
        {"reversed", 100, 80, 20, 20, 80},       {"past the end", 100, 150, 300, 98, 98},
        {"not a number", 100, NAN, NAN, 98, 98}, {"negative", 100, -50, 10, 0, 10},
        {"two points whole", 2, 1, 1, 0, 1},     {"one point", 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At least three samples are built before the data is cut to n, so makeSlot's peak write
        // stays in bounds.
        SpectrumSlot s = makeSlot(std::max(c.n, 3), XUNIT_POINT, c.first, c.last);
        s.spectrum.point_count = c.n;
        s.spectrum.data.resize(c.n);
        Set_Local_MinMax(s);
        EXPECT_EQ(s.shown_first, c.wantFirst);
        EXPECT_EQ(s.shown_last, c.wantLast);
        TracePoints t;
        BuildDisplayTrace(s, 10, t);
        // Whatever the range, no more points are drawn than samples exist.
        EXPECT_LE(t.x.size(), static_cast<std::size_t>(c.n));
    }
}

TEST(DisplayRanges, GlobalClampRaisesHomeStart) {
    SpectrumSlot s = makeSlot(100, XUNIT_POINT, 0, 0);
    s.home_first = 0;
    s.home_last = 500;
    // A home start of 0 is raised to 1 and an end of 500 is cut to 99. A start of 99 drops to 97.
    Set_Global_MinMax(s);
    EXPECT_EQ(s.home_first, 1);
    EXPECT_EQ(s.home_last, 99);
    s.home_first = 99;
    Set_Global_MinMax(s);
    EXPECT_EQ(s.home_first, 97);
}

TEST(DisplayedDataExport, DecimatesToTheGraphWidth) {
    struct Case {
        const char* name;
        int unit;
        double first, last;
        std::size_t lines;
    } cases[] = {
        {"m/z 3000 points on 1000 pixels", XUNIT_MZ, 100, 3099, 2000},
        {"exactly 2W points", XUNIT_POINT, 100, 2099, 2000},
        {"2W + 1 points", XUNIT_POINT, 100, 2100, 2000},
        {"time", XUNIT_TIME_MS, 100, 1099, 1000},
        {"frequency binned", XUNIT_FREQUENCY_KHZ, 100, 5099, 2000},
    };
    // With width 1000 the export bins above 2000 points even for m/z, unlike the display's 4000.
    // The 1000 time points stay whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumSlot s = makeSlot(10000, c.unit, c.first, c.last);
        ExportTrace t = BuildExportTrace(s, 1000);
        ASSERT_TRUE(t.built);
        EXPECT_EQ(t.points.x.size(), c.lines);
    }
}

TEST(DisplayedDataExport, PairsFractionalStartAndRawIntensities) {
    // The 5000 points become 100 pairs starting at x 10.5. The relative-y settings do not scale
    // the exported 1000.
    SpectrumSlot s = makeSlot(10000, XUNIT_POINT, 10.5, 5009.5);
    s.y_relative = 1;
    s.y_max = 1000;
    ExportTrace t = BuildExportTrace(s, 100);
    ASSERT_EQ(t.points.x.size(), 200u);
    EXPECT_EQ(t.points.x[0], t.points.x[1]);
    EXPECT_EQ(t.points.x[0], 10.5);
    EXPECT_EQ(*std::max_element(t.points.y.begin(), t.points.y.end()), 1000.0f); // never percent

    // Three points are exported whole, and x 11.5 pairs with sample 11, the truncated index.
    SpectrumSlot few = makeSlot(100, XUNIT_POINT, 10.5, 12.5);
    t = BuildExportTrace(few, 100);
    ASSERT_EQ(t.points.x.size(), 3u);
    EXPECT_EQ(t.points.x[1], 11.5);
    EXPECT_EQ(t.points.y[1], few.spectrum.data[11]);
    // Each value is written with six decimals, and each pair makes one line.
    EXPECT_EQ(DisplayedDataCsv({{11.5}, {2.25f}}), "11.500000,2.250000\n");

    s.x_unit = XUNIT_PEAK_LIST;
    // A peak-list unit builds no export, and a reversed range is flagged negativeSpan.
    EXPECT_FALSE(BuildExportTrace(s, 100).built);
    s.x_unit = XUNIT_MZ;
    s.shown_first = 20;
    s.shown_last = 10;
    EXPECT_TRUE(BuildExportTrace(s, 100).negativeSpan);
}
