/*
 * Tests the x-axis zoom, pan and unit-switch functions on a SpectrumSlot. Each function reads and
 * writes the slot's shown, home and previous point ranges and its pan step. Cursor values arrive
 * in the slot's current x unit, so each test converts them through the calibration helpers to the
 * expected points. Other tests cover the pixel-to-axis mapping, typed and clamped manual bounds,
 * and the cursor readout strings.
 */
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/display/cursor_readouts.h"
#include "analysis/workbench/display/axis_conversions.h"
#include "analysis/workbench/display/zoom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a 65536-point frequency m/z record at 2 MHz bandwidth with home and shown ranges both at
// points 1000..60000. Only non-direct detect modes get a reference frequency.
SpectrumSlot spectrumSlot(int unit, int detect = DETECT_DIRECT) {
    SpectrumSlot s;
    SpectrumRecord& r = s.spectrum;
    r.point_count = 65536;
    r.bandwidth = 2e6;
    r.detect_mode = detect;
    if (detect != DETECT_DIRECT)
        r.reference_frequency = 800000;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.data.assign(r.point_count, 1.0f);
    s.x_unit = unit;
    s.home_first = s.shown_first = 1000;
    s.home_last = s.shown_last = 60000;
    return s;
}

} // namespace

TEST(Zoom, IntervalToShownRangeInEveryUnit) {
    for (int detect : {DETECT_DIRECT, DETECT_POSITIVE_HETERODYNE}) {
        SpectrumSlot s = spectrumSlot(XUNIT_POINT, detect);
        // The two cursors arrive high first. The shown range still comes out ordered, and the old
        // first point moves to previous_first so Zoom Last can return to it.
        ZoomInRange(s, 300.5, 200);
        EXPECT_EQ(s.shown_first, 200);
        EXPECT_EQ(s.shown_last, 300.5);
        EXPECT_EQ(s.previous_first, 1000);

        s.x_unit = XUNIT_TIME_MS;
        ZoomInRange(s, 1, 2); // 1 ms at 2 MHz bandwidth is point 4000
        EXPECT_DOUBLE_EQ(s.shown_first, 4000);
        EXPECT_DOUBLE_EQ(s.shown_last, 8000);

        s.x_unit = XUNIT_MZ;
        // m1 and m2 are the m/z values at points 5000 and 7000, so the zoom must land back on
        // those points to within 1e-6.
        const double m1 = SPt_tomass(5000, s.spectrum), m2 = SPt_tomass(7000, s.spectrum);
        ZoomInRange(s, m2, m1); // reversed cursors zoom the same interval
        EXPECT_NEAR(std::min(s.shown_first, s.shown_last), 5000, 1e-6);
        EXPECT_NEAR(std::max(s.shown_first, s.shown_last), 7000, 1e-6);

        s.x_unit = XUNIT_FREQUENCY_KHZ;
        double pts[2] = {5000, 7000}, hz[2];
        Pt_tofreq(pts, hz, 2, s.spectrum);
        // Pt_tofreq gives Hz, while the kHz unit expects cursors in kHz, hence the division by
        // 1000.
        ZoomInRange(s, hz[0] / 1000, hz[1] / 1000);
        EXPECT_NEAR(std::min(s.shown_first, s.shown_last), 5000, 1e-6);
        EXPECT_NEAR(std::max(s.shown_first, s.shown_last), 7000, 1e-6);
        // A zoom clears any pan step left from an earlier pan.
        EXPECT_EQ(s.pan_step, 0);
    }
}

// With explicit x values, the lower cursor maps to the last x at or below it and the upper cursor
// to the first x at or above it. Over 2..6, cursors 25 and 45 give 2 and 5. A peak list searches
// the whole data, so 5 and 25 give 0 and 3.
TEST(Zoom, ExplicitXScansOnlyTheShownRangeExceptPeakListZoomIn) {
    SpectrumSlot s = spectrumSlot(XUNIT_CHROMATOGRAM);
    s.spectrum.x_data = {0, 10, 20, 30, 40, 50, 60};
    s.shown_first = 2;
    s.shown_last = 6;
    ZoomInRange(s, 45, 25);
    EXPECT_EQ(s.shown_first, 2); // x 20 is the last at or below 25 inside the range
    EXPECT_EQ(s.shown_last, 5);

    s.x_unit = XUNIT_PEAK_LIST;
    s.shown_first = 2;
    s.shown_last = 6;
    ZoomInRange(s, 5, 25);
    EXPECT_EQ(s.shown_first, 0);
    EXPECT_EQ(s.shown_last, 3);

    s.x_unit = XUNIT_MASS_LIST_MZ; // a pan leaves mass lists alone
    SetPanelDataRange(s, 30, 40);
    EXPECT_EQ(s.shown_first, 0);
    EXPECT_EQ(s.shown_last, 3);
}

// Resets. A full reset sets both ranges to the data ends. Zoom Full and Zoom Last swap the shown
// and previous ranges. Set-to-current makes the shown range the new home.
TEST(Zoom, RangeResets) {
    SpectrumSlot s = spectrumSlot(XUNIT_MZ, DETECT_POSITIVE_HETERODYNE);
    ZoomFullReset(s); // heterodyne data shows index 0 while home starts at 1
    EXPECT_EQ(s.shown_first, 0);
    EXPECT_EQ(s.home_first, 1);
    EXPECT_EQ(s.shown_last, 65535);
    EXPECT_EQ(s.home_last, 65535);

    SpectrumSlot d = spectrumSlot(XUNIT_MZ);
    d.shown_first = 10;
    d.shown_last = 20;
    ZoomFullDisplay(d);
    EXPECT_EQ(d.shown_first, 1000);
    EXPECT_EQ(d.previous_first, 10);
    ZoomLast(d);
    EXPECT_EQ(d.shown_first, 10);
    EXPECT_EQ(d.previous_first, 1000);
    ZoomFullSetToCurrent(d);
    EXPECT_EQ(d.home_first, 10);
    EXPECT_EQ(d.home_last, 20);
}

// AxisValueAtPixel maps a pixel linearly across the plot area. Pixel 150 is halfway from 50 to
// 200, so it gives 200 of 100..300. Pixels outside the area clamp to the axis ends.
TEST(Zoom, AxisValueUnderTheMouse) {
    EXPECT_DOUBLE_EQ(AxisValueAtPixel(150, 50, 200, 100, 300), 200);
    EXPECT_DOUBLE_EQ(AxisValueAtPixel(10, 50, 200, 100, 300), 100);        // left of the plot area
    EXPECT_DOUBLE_EQ(AxisValueAtPixel(900, 50, 200, 100, 300), 300);       // right of it
    EXPECT_DOUBLE_EQ(AxisValueAtPixel(150, 50, 200, 500.2, 500.9), 500.2); // span below one unit
}

// PlanPan either refuses, with a message naming the reason, or returns the next interval. ok must
// hold exactly when the message is empty.
TEST(Zoom, PanRefusals) {
    SpectrumSlot s = spectrumSlot(XUNIT_MZ);
    const double mHomeLast = SPt_tomass(60000, s.spectrum), mHomeFirst = SPt_tomass(1000, s.spectrum);
    struct Case {
        const char* name;
        int unit;
        double xmin, xmax;
        PanDirection dir;
        const char* message;
    } cases[] = {
        {"time", XUNIT_TIME_MS, 1, 2, PanDirection::Left,
         "Panning function only for Mass and Frequency at this time"},
        {"left below zero", XUNIT_MZ, 5, 10, PanDirection::Left,
         "Can Not Zoom Any Further - Reached End of Data."},
        {"m/z left past home end", XUNIT_MZ, mHomeLast, mHomeLast + 10, PanDirection::Left,
         "Can Not Zoom Any Further - Reached End of Data"},
        {"m/z right past home start", XUNIT_MZ, mHomeFirst - 1, mHomeFirst, PanDirection::Right,
         "Can Not Zoom Any Further - Reached End of Data. Try Zoom Full>Reset"},
        {"m/z inside", XUNIT_MZ, mHomeLast + 20, mHomeLast + 21, PanDirection::Right, ""},
        {"frequency right past the end", XUNIT_FREQUENCY_KHZ, 1700, 1800, PanDirection::Right,
         "Can Not Zoom Any Further - Reached End of Data."},
        {"frequency left past the start", XUNIT_FREQUENCY_KHZ, 31, 60, PanDirection::Left,
         "Can Not Zoom Any Further - Reached End of Data. Try Zoom Full>Reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumSlot t = spectrumSlot(c.unit);
        // The upper cursor value comes before the lower one.
        PanPlan plan = PlanPan(t, c.xmax, c.xmin, c.dir);
        EXPECT_EQ(plan.message, c.message);
        EXPECT_EQ(plan.ok, plan.message.empty());
    }
    SpectrumSlot t = spectrumSlot(XUNIT_MZ);
    // The interval is 1 m/z wide, so a pan to the right moves both ends by 1 and stores that width
    // as pan_step.
    PanPlan plan = PlanPan(t, mHomeLast + 20, mHomeLast + 21, PanDirection::Right);
    EXPECT_DOUBLE_EQ(plan.lo, mHomeLast + 21);
    EXPECT_DOUBLE_EQ(plan.hi, mHomeLast + 22);
    EXPECT_DOUBLE_EQ(t.pan_step, 1); // kept for the next pan
}

// Switching from points to m/z converts a frequency record to frequency m/z and clears new_panel.
// A nonzero HighMass starts both the shown and home ranges at that mass's point. Refused units
// leave x_unit as it was.
TEST(Zoom, UnitSwitches) {
    SpectrumSlot s = spectrumSlot(XUNIT_POINT);
    s.spectrum.domain = DOMAIN_FREQUENCY;
    s.new_panel = 1;
    XUnitSwitch sw = SwitchXUnit(s, XUnitChoice::Mz, 0); // HighMass 0 shows the whole range
    EXPECT_TRUE(sw.ok);
    EXPECT_EQ(s.x_unit, XUNIT_MZ);
    EXPECT_EQ(s.spectrum.domain, DOMAIN_FREQUENCY_MZ);
    EXPECT_EQ(s.home_first, 1000);
    EXPECT_EQ(s.new_panel, 0);

    s.new_panel = 1;
    SwitchXUnit(s, XUnitChoice::Mz, 2000);
    EXPECT_NEAR(s.shown_first, SMass_toPt(2000, s.spectrum), 1e-9);
    EXPECT_EQ(s.home_first, s.shown_first);

    sw = SwitchXUnit(s, XUnitChoice::Time, 0);
    EXPECT_FALSE(sw.ok);
    EXPECT_EQ(sw.message, "TIME not allowed for Frequency Domain Data");
    sw = SwitchXUnit(s, XUnitChoice::Chromatogram, 0);
    EXPECT_EQ(sw.message, "CHROMATOGRAPH not allowed for Current Data");
    EXPECT_EQ(s.x_unit, XUNIT_MZ);

    // With no parent slot the Time choice fails with no message. With parent_slot set, it asks for
    // the raw file and switches the record to the transient domain.
    s.spectrum.domain = DOMAIN_EXPLICIT_X; // a peak list of its own: Time does nothing
    sw = SwitchXUnit(s, XUnitChoice::Time, 0);
    EXPECT_FALSE(sw.ok);
    EXPECT_TRUE(sw.message.empty());
    s.spectrum.parent_slot = 3;
    sw = SwitchXUnit(s, XUnitChoice::Time, 0);
    EXPECT_TRUE(sw.loadRawFile);
    EXPECT_EQ(s.spectrum.domain, DOMAIN_TRANSIENT);
}

namespace {

// A processed spectrum as the first m/z display meets it: noise, a baseline hump at the points
// next to zero frequency (m/z up to the sentinel) and lines at the given multiples of the lowest
// m/z, over the whole point range.
SpectrumSlot processedSpectrum(std::initializer_list<double> lineSpans, int detect = DETECT_DIRECT) {
    // Starts from the whole point range as home, shown and previous, with new_panel set so the m/z
    // switch treats it as a first display.
    SpectrumSlot s = spectrumSlot(XUNIT_POINT, detect);
    SpectrumRecord& r = s.spectrum;
    r.domain = DOMAIN_FREQUENCY;
    unsigned seed = 7;
    for (float& v : r.data) {
        // A fixed-seed linear congruential step, so the noise is the same on every run. Bits
        // 16..30 scaled by 1/32768 give values in [0, 0.02).
        seed = seed * 1103515245u + 12345u;
        v = 0.02f * static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f;
    }
    // Points 1..39 fall off as 500/i, from 500 down to about 12.8, far above the noise.
    for (int i = 1; i < 40; ++i)
        r.data[i] = 500.0f / i;
    s.home_first = s.shown_first = s.previous_first = 1;
    s.home_last = s.shown_last = s.previous_last = r.point_count - 1;
    // The last point has the lowest m/z, so each line goes at the rounded point of its multiple of
    // that mass.
    const double lowest = PointToMass(r.point_count - 1, r);
    for (const double span : lineSpans)
        r.data[std::lround(MassToPoint(span * lowest, r))] = 1.0f;
    s.new_panel = 1;
    return s;
}

} // namespace

TEST(Zoom, AFirstMzDisplayOpensOnTheReadableMzAndTheWholeIsOneZoomOutAway) {
    struct Case {
        const char* what;
        std::initializer_list<double> lines;
        // Each case expects the first shown point at this span times the lowest m/z. The span is
        // kReadableMzSpan when the lines sit low, and 16 × kLineMargin when a line at 16 times the
        // lowest mass reaches past it.
        double upperSpan; // the shown range's highest m/z over the lowest
    } cases[] = {
        {"lines near the low-mass end", {1.8, 2.5}, kReadableMzSpan},
        {"a line far above it", {1.8, 16}, 16 * kLineMargin},
        {"noise only", {}, kReadableMzSpan},
    };
    for (const Case& c : cases) {
        SpectrumSlot s = processedSpectrum(c.lines);
        const SpectrumRecord& r = s.spectrum;
        const double lowest = PointToMass(r.point_count - 1, r);
        ASSERT_TRUE(SwitchXUnit(s, XUnitChoice::Mz, 0).ok) << c.what;
        EXPECT_NEAR(PointToMass(s.shown_first, r) / lowest, c.upperSpan, 0.01) << c.what;
        EXPECT_EQ(s.shown_last, r.point_count - 1) << c.what;
        // The whole range is the home and the previous range: Zoom Last or Zoom Full shows it.
        EXPECT_EQ(s.home_first, 1) << c.what;
        EXPECT_EQ(s.home_last, r.point_count - 1) << c.what;
        ZoomLast(s);
        EXPECT_EQ(s.shown_first, 1) << c.what;
    }

    // Only a new display opens so; heterodyne data, readable whole, is shown whole.
    SpectrumSlot shown = processedSpectrum({1.8});
    // With new_panel cleared, the switch keeps the whole range shown instead of opening on the
    // readable part.
    shown.new_panel = 0;
    SwitchXUnit(shown, XUnitChoice::Mz, 0);
    EXPECT_EQ(shown.shown_first, 1);
    SpectrumSlot heterodyne = processedSpectrum({}, DETECT_POSITIVE_HETERODYNE);
    SwitchXUnit(heterodyne, XUnitChoice::Mz, 0);
    EXPECT_EQ(heterodyne.shown_first, 1);
    EXPECT_EQ(heterodyne.shown_last, heterodyne.spectrum.point_count - 1);
    // A set highest mass opens the display there, as before.
    SpectrumSlot high = processedSpectrum({1.8});
    const double lowest = PointToMass(high.spectrum.point_count - 1, high.spectrum);
    SwitchXUnit(high, XUnitChoice::Mz, 50 * lowest);
    EXPECT_NEAR(PointToMass(high.shown_first, high.spectrum), 50 * lowest, 1e-6 * lowest);
    EXPECT_EQ(high.home_first, high.shown_first);
}

TEST(Zoom, ExactBoundsAndManualClamp) {
    SpectrumSlot s = spectrumSlot(XUNIT_TIME_MS);
    // In the table the m/z bounds come back ordered as 300 and 900 while the cursors arrive as 900
    // and 300. The point and kHz rows expect the m/z 900 cursor converted to its point or
    // frequency.
    ManualZoomBounds b = ExactZoomBounds(s, 900, 300);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.right, 2);
    s.x_unit = XUNIT_MZ;
    b = ExactZoomBounds(s, 900, 300);
    EXPECT_EQ(b.left, 300);
    EXPECT_EQ(b.right, 900);
    s.x_unit = XUNIT_POINT;
    b = ExactZoomBounds(s, 900, 300);
    EXPECT_EQ(b.left, std::floor(SMass_toPt(900, s.spectrum)));
    s.x_unit = XUNIT_FREQUENCY_KHZ; // kHz, as the axis shows
    b = ExactZoomBounds(s, 900, 300);
    double p = SMass_toPt(900, s.spectrum), hz = 0;
    Pt_tofreq(&p, &hz, 1, s.spectrum);
    EXPECT_DOUBLE_EQ(b.left, hz / 1000);

    // The bounds are ordered and then clamped to 20..40. A left bound that clamps onto the upper
    // limit is put one below it, 39, so the interval keeps a width.
    b = ClampManualZoom(50, 10, 20, 40);
    EXPECT_EQ(b.left, 20);
    EXPECT_EQ(b.right, 40);
    b = ClampManualZoom(45, 60, 20, 40);
    EXPECT_EQ(b.left, 39);
}

// Typed bounds against the data's extent: ordered, an end typed as the dialog shows it (four
// decimals) stands for that end, anything else outside is refused.
TEST(ManualZoom, TypedBoundsAreCheckedAgainstTheData) {
    // The extent's ends have digits beyond the fourth decimal, so the dialog shows them as
    // 700.0000 and 1300.0000.
    const AxisSpan data{700.00004, 1300.00002};
    struct Case {
        double left, right;
        bool ok;
        double wantLeft, wantRight;
    };
    // 700.0000 formats the same as the lower end, so it snaps to 700.00004. 1300 already lies
    // inside the extent, so it is kept. 699.9 and 1300.1 lie outside, and NaN fails every
    // comparison.
    const Case cases[] = {
        {1300, 800, true, 800, 1300},                 // swapped
        {700.0000, 1300.0000, true, 700.00004, 1300}, // the ends as shown
        {699.9, 1000, false, 0, 0},
        {800, 1300.1, false, 0, 0},
        {NAN, 1000, false, 0, 0},
    };
    for (const Case& c : cases) {
        const TypedZoom t = CheckTypedZoom(c.left, c.right, data);
        EXPECT_EQ(t.ok, c.ok) << c.left << " " << c.right;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(t.left, c.wantLeft);
            EXPECT_DOUBLE_EQ(t.right, c.wantRight);
        } else {
            EXPECT_EQ(t.message,
                      "Left and Right must lie within the spectrum's range, 700.0000 to 1300.0000.");
        }
    }
}

TEST(CursorReadouts, IntervalWidthAndResolvingPower) {
    // The zoom string orders the two cursors low to high and the difference is 2. A zero
    // difference makes the resolving power read "infinity" instead of dividing by zero.
    CursorReadouts r = FormatCursorReadouts(501.0, 499.0, 500.25, 12.5, -3);
    EXPECT_EQ(r.zoom, "499.000000 - 501.000000");
    EXPECT_EQ(r.difference, "2.000000");
    EXPECT_EQ(r.rp, "250");
    EXPECT_EQ(r.cross, "500.250000 , 12.500000");
    EXPECT_EQ(r.height, "-3.000000");
    EXPECT_EQ(FormatCursorReadouts(0, 0, 0, 0, 0).rp, "infinity");
}
