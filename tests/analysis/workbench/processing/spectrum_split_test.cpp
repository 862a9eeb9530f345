/*
 * Tests the splitting of a centred heterodyne spectrum into positive-ion and negative-ion halves,
 * and of a complex transient into real and imaginary records. Each split shrinks the current
 * record and fills a second one, halving the bandwidth and copying the calibration. The second
 * record is checked to lose any leftover peaks and x data. Cursor positions in each x unit are
 * checked to convert into an ordered point window.
 */
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/processing/processing_window.h"
#include "analysis/workbench/processing/spectrum_split.h"

#include <gtest/gtest.h>

namespace {
// Sample i holds i, so the output order can be read straight off. The calibration values differ
// from each other so that each copy can be checked.
SpectrumRecord centred(int count) {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY;
    r.detect_mode = DETECT_CENTRED_HETERODYNE;
    r.point_count = count;
    r.bandwidth = 2e6;
    r.path = "/data/run7.dat";
    r.cal_law = CAL_THREE_TERM;
    r.cal_a = 1.5, r.cal_b = 1.2e8, r.cal_c = -3e12, r.cal_d = 4, r.cal_e = 5;
    r.trap_voltage = 2;
    for (int i = 0; i < count; ++i)
        r.data.push_back(static_cast<float>(i));
    return r;
}
} // namespace

TEST(SpectrumSplit, CentredSpectrumIntoPositiveAndNegativeIons) {
    SpectrumRecord current = centred(8), fresh;
    fresh.peaks.resize(3); // a former occupant's peaks must not survive
    fresh.peak_count = 3;
    fresh.x_data = {1, 2};
    fresh.cal_law = CAL_QUADRATIC_ROOT;
    ASSERT_EQ(SplitCentredSpectrum(current, fresh, 4), 0);
    // old = 0..7, c = 4: current runs down from index 3, fresh up from index 3
    EXPECT_EQ(current.data, (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(fresh.data, (std::vector<float>{3, 4, 5, 6}));
    // Both halves begin with the shared centre sample 3.
    EXPECT_EQ(current.data[0], fresh.data[0]);
    for (const SpectrumRecord* r : {&current, &fresh}) {
        EXPECT_EQ(r->point_count, 4);
        // The bandwidth of 2e6 is halved.
        EXPECT_EQ(r->bandwidth, 1e6);
        EXPECT_EQ(r->detect_mode, DETECT_DIRECT);
        EXPECT_EQ(r->domain, DOMAIN_FREQUENCY);
        EXPECT_EQ(r->cal_law, CAL_THREE_TERM);
        EXPECT_EQ(r->cal_c, -3e12);
        EXPECT_EQ(r->trap_voltage, 2);
    }
    EXPECT_EQ(current.path, "/data/run7.dat--Positive Ions");
    EXPECT_EQ(fresh.path, "/data/run7.dat--Negative Ions");
    EXPECT_TRUE(fresh.peaks.empty());
    EXPECT_EQ(fresh.peak_count, 0);
    EXPECT_TRUE(fresh.x_data.empty());
    // parent_slot takes the slot argument passed to the split.
    EXPECT_EQ(fresh.parent_slot, 4);
    // Equal masses at the same point show the calibration was copied unchanged.
    EXPECT_EQ(SPt_tomass(1.5, current), SPt_tomass(1.5, fresh));

    SpectrumRecord tooShort = centred(1), other;
    // A single point cannot be split, so -1 is returned and the count is left alone.
    EXPECT_EQ(SplitCentredSpectrum(tooShort, other, 0), -1);
    EXPECT_EQ(tooShort.point_count, 1);
}

TEST(SpectrumSplit, ComplexTransientIntoRealAndImaginaryParts) {
    // A zero reference frequency yields direct detection, and a nonzero one positive heterodyne
    // detection.
    for (double f0 : {0.0, 150000.0}) {
        SpectrumRecord current = centred(6), fresh;
        current.domain = DOMAIN_TRANSIENT;
        current.reference_frequency = f0;
        current.path = std::string(255, 'p'); // the longer path is cut to the field
        ASSERT_EQ(SplitComplexRecord(current, fresh, 0), 0);
        // Even floats form the real part and odd floats the imaginary part, so 6 floats become 3
        // in each record.
        EXPECT_EQ(current.data, (std::vector<float>{0, 2, 4}));
        EXPECT_EQ(fresh.data, (std::vector<float>{1, 3, 5}));
        const int mode = f0 == 0 ? DETECT_DIRECT : DETECT_POSITIVE_HETERODYNE;
        for (const SpectrumRecord* r : {&current, &fresh}) {
            EXPECT_EQ(r->point_count, 3);
            EXPECT_EQ(r->bandwidth, 1e6);
            EXPECT_EQ(r->domain, DOMAIN_TRANSIENT);
            EXPECT_EQ(r->detect_mode, mode);
            EXPECT_EQ(r->path.size(), kPathMax);
        }
        EXPECT_EQ(fresh.reference_frequency, f0);
        EXPECT_EQ(fresh.cal_e, 5);
    }
    SpectrumRecord r = centred(8), fresh;
    r.path = "a";
    SplitComplexRecord(r, fresh, 0);
    EXPECT_EQ(r.path, "a--real part");
    EXPECT_EQ(fresh.path, "a--imaginary part");
}

TEST(ProcessingWindow, CursorsConvertFromEveryXUnit) {
    SpectrumRecord r;
    r.point_count = 16384;
    r.bandwidth = 1e6;
    // The peak-list cursors map onto indices into x_data.
    r.x_data = {100, 200, 300, 400};
    struct Case {
        int unit;
        double x1, x2;
        int start, end;
    } cases[] = {
        {XUNIT_POINT, 700.9, 12.2, 12, 700},
        {XUNIT_TIME_MS, 1.0, 0.5, 1000, 2000}, // 2 t bw / 1000
        {XUNIT_FREQUENCY_KHZ, 61.03515625, 122.0703125, 1000, 2000},
        {XUNIT_PEAK_LIST, 390, 160, 1, 3},
    };
    for (const Case& c : cases) {
        const PointWindow w = WindowBetweenCursors(c.x1, c.x2, c.unit, r);
        EXPECT_EQ(w.start, c.start) << "unit " << c.unit;
        EXPECT_EQ(w.end, c.end) << "unit " << c.unit;
    }
    // m/z: high m/z is low frequency, so the cursor order flips.
    const double mzLow = SPt_tomass(3000.5, r), mzHigh = SPt_tomass(1000.5, r);
    const PointWindow w = WindowBetweenCursors(mzHigh, mzLow, XUNIT_MZ, r);
    EXPECT_EQ(w.start, 1000);
    EXPECT_EQ(w.end, 3000);
}
