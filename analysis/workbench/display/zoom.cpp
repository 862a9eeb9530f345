/*
 * Converts between plot-axis intervals and the slot's shown, previous and home point ranges, and
 * plans pans and typed zooms. ZoomInRange, SetPanelDataRange and ZoomFullDisplay copy the shown
 * range into previous before changing it, so ZoomLast can swap back to it. Most range rebuilds
 * clear pan_step, so the next pan measures its step from the axis then shown. Explicit-x units
 * (chromatogram, peak list, mass list) are located by scanning x_data. The other units are
 * converted through the record's point conversions.
 */
#include "analysis/workbench/display/zoom.h"

#include "analysis/workbench/display/axis_conversions.h"
#include "analysis/workbench/display/display_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Explicit x: the last index at or below lo and one past the last at or below hi, among the
// indices of the shown range (or of all x values).
void scanExplicit(SpectrumSlot& s, double lo, double hi, bool wholeArray) {
    const auto& x = s.spectrum.x_data;
    const long size = static_cast<long>(x.size());
    // The whole-array scan stops at the first value above hi, so values after it are never looked
    // at. For x = 1, 2, 3, 4 with lo 1.5 and hi 3.2, it gives shown_first 0 and shown_last 3. If
    // no value is at or below lo, shown_first keeps its old value.
    if (wholeArray) {
        for (long j = 0; j < size; ++j) {
            if (x[j] <= lo)
                s.shown_first = static_cast<double>(j);
            if (x[j] > hi)
                break;
            s.shown_last = static_cast<double>(j + 1);
        }
        return;
    }
    // This scan only searches the indices from shown_first up to the old shown_last, so the result
    // stays inside the current view. The old end is saved first because shown_last changes inside
    // the loop.
    const double oldLast = s.shown_last;
    // A NaN or infinite shown_first restarts the scan at 0, and a negative one is raised to 0.
    long j = std::isfinite(s.shown_first) ? std::max(0L, static_cast<long>(s.shown_first)) : 0;
    for (; j < oldLast && j < size; ++j) {
        if (x[j] <= lo)
            s.shown_first = static_cast<double>(j);
        if (x[j] <= hi)
            s.shown_last = static_cast<double>(j + 1);
    }
}

const char* const kEndOfData = "Can Not Zoom Any Further - Reached End of Data.";
const char* const kEndOfDataNoStop = "Can Not Zoom Any Further - Reached End of Data";
const char* const kEndOfDataReset = "Can Not Zoom Any Further - Reached End of Data. Try Zoom Full>Reset";

} // namespace

void ApplyAxisInterval(SpectrumSlot& s, double x1, double x2, IntervalUse use) {
    // Ordering the ends first lets callers pass the two cursor ends in either order.
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    const SpectrumRecord& r = s.spectrum;
    switch (s.x_unit) {
    case XUNIT_POINT:
        s.shown_first = lo;
        s.shown_last = hi;
        break;
    // Time in ms becomes a point as t·2·bandwidth/1000; for example, 0.5 ms at bandwidth 1000
    // gives point 1.
    case XUNIT_TIME_MS:
        s.shown_first = lo * 2 * r.bandwidth / 1000;
        s.shown_last = hi * 2 * r.bandwidth / 1000;
        break;
    // Here the higher m/z sets shown_first and the lower sets shown_last, the reverse of the other
    // units.
    case XUNIT_MZ:
        s.shown_first = MassToPoint(hi, r);
        s.shown_last = MassToPoint(lo, r);
        break;
    // The kHz axis values are multiplied by 1000, which undoes DataAxisSpan's division by 1000.
    case XUNIT_FREQUENCY_KHZ:
        s.shown_first = FrequencyToPoint(lo * 1000, r);
        s.shown_last = FrequencyToPoint(hi * 1000, r);
        break;
    case XUNIT_CHROMATOGRAM:
        scanExplicit(s, lo, hi, false);
        break;
    case XUNIT_PEAK_LIST:
        // On Zoom In, peak lists search the whole x array, so the new range can reach beyond the
        // current view; a pan scans only the shown range.
        scanExplicit(s, lo, hi, use == IntervalUse::ZoomIn);
        break;
    case XUNIT_MASS_LIST_MZ:
        // Mass lists change only on Zoom In; a pan leaves their range as it is.
        if (use == IntervalUse::ZoomIn)
            scanExplicit(s, lo, hi, false);
        break;
    // Any other unit leaves the range untouched.
    default:
        break;
    }
}

void ZoomInRange(SpectrumSlot& s, double x1, double x2) {
    // Saving the current range lets ZoomLast return to it. Clearing pan_step makes the next pan
    // take its step from the new width.
    s.previous_first = s.shown_first;
    s.previous_last = s.shown_last;
    s.pan_step = 0;
    ApplyAxisInterval(s, x1, x2, IntervalUse::ZoomIn);
}

void SetPanelDataRange(SpectrumSlot& s, double x1, double x2) {
    // pan_step is left alone so that successive pans move by the same distance.
    s.previous_first = s.shown_first;
    s.previous_last = s.shown_last;
    ApplyAxisInterval(s, x1, x2, IntervalUse::SetPanelData);
}

void ZoomLast(SpectrumSlot& s) {
    // Swapping rather than copying means a second ZoomLast returns to the zoomed range again.
    std::swap(s.shown_first, s.previous_first);
    std::swap(s.shown_last, s.previous_last);
}

void ZoomFullDisplay(SpectrumSlot& s) {
    s.previous_first = s.shown_first;
    s.previous_last = s.shown_last;
    // Home is the range Zoom Full returns to; ZoomFullSetToCurrent and ZoomFullReset redefine it.
    s.shown_first = s.home_first;
    s.shown_last = s.home_last;
    s.pan_step = 0;
}

void ZoomFullSetToCurrent(SpectrumSlot& s) {
    // previous is left untouched, so ZoomLast still swaps back to the range before the last zoom.
    s.home_first = s.shown_first;
    s.home_last = s.shown_last;
    s.pan_step = 0;
    Set_Global_MinMax(s);
}

void ZoomFullReset(SpectrumSlot& s) {
    const SpectrumRecord& r = s.spectrum;
    // Data that are not direct-detected, explicit-x data and chromatograms start at index 0, while
    // direct data start at 1. For example, 1024 direct points give 1 .. 1023.
    const bool fromZero =
        r.detect_mode != DETECT_DIRECT || r.domain == DOMAIN_EXPLICIT_X || r.domain == DOMAIN_CHROMATOGRAM;
    const double first = fromZero ? 0 : 1;
    const double last = r.point_count - 1;
    // All three ranges are set alike, so both ZoomLast and Zoom Full land on the whole data
    // afterwards.
    s.shown_first = s.previous_first = s.home_first = first;
    s.shown_last = s.previous_last = s.home_last = last;
    s.pan_step = 0;
    Set_Global_MinMax(s);
}

double AxisValueAtPixel(int x, int plotLeft, int plotWidth, double xmin, double xmax) {
    // The pixel offset is clamped into the plot area, so a click outside it gives the value at the
    // nearer edge.
    const int px = std::clamp(x - plotLeft, 0, std::max(plotWidth, 0));
    // A zero or negative width returns xmin instead of dividing by zero.
    if (plotWidth <= 0)
        return xmin;
    // For example, xmin 100, xmax 350.7 and width 500 give a span of 250, so pixel 200 into the
    // area maps to 100 + 250/500·200 = 200.
    const double span = std::fabs(std::trunc(xmax - xmin));
    return xmin + span / plotWidth * px;
}

PanPlan PlanPan(SpectrumSlot& s, double x1, double x2, PanDirection direction) {
    PanPlan plan;
    // Data-point and time axes are refused before pan_step is touched.
    if (s.x_unit == XUNIT_POINT || s.x_unit == XUNIT_TIME_MS) {
        plan.message = "Panning function only for Mass and Frequency at this time";
        return plan;
    }
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    // The first pan after a clear takes the current axis width as its step, and later pans reuse
    // it. For example, an axis of 400 .. 500 pans by 100 each time.
    if (s.pan_step <= 0)
        s.pan_step = xmax - xmin;
    const double d = s.pan_step;
    const SpectrumRecord& r = s.spectrum;
    // f is bandwidth per point, or zero without points; it is compared against the kHz axis values
    // times 1000.
    const double f = r.point_count > 0 ? r.bandwidth / r.point_count : 0;
    const bool mz = s.x_unit == XUNIT_MZ, freq = s.x_unit == XUNIT_FREQUENCY_KHZ;
    // A left pan plans the interval of width d just below xmin. It is refused when that interval's
    // lower end is 0 or below, or when it leaves the home range in the m/z or frequency unit.
    if (direction == PanDirection::Left) {
        plan.lo = xmin - d;
        plan.hi = xmin;
        if (xmin - d <= 0)
            plan.message = kEndOfData;
        else if (mz && MassToPoint(xmin - d, r) >= s.home_last)
            plan.message = kEndOfDataNoStop;
        else if (mz && (PointToMass(s.home_last, r) > xmin - d || xmin > PointToMass(s.home_first, r)))
            plan.message = kEndOfData;
        else if (freq && f * s.home_first >= (xmin - d) * 1000)
            plan.message = kEndOfDataReset;
    } else {
        // A right pan plans [xmax, xmax + d]. It has no zero test, and only the m/z and frequency
        // home-range tests can refuse it.
        plan.lo = xmax;
        plan.hi = xmax + d;
        if (mz && s.home_first >= MassToPoint(xmax + d, r))
            plan.message = kEndOfDataReset;
        else if (mz && (PointToMass(s.home_last, r) > xmax || xmax + d > PointToMass(s.home_first, r)))
            plan.message = kEndOfData;
        else if (freq && (xmax + d) * 1000 >= f * s.home_last)
            plan.message = kEndOfData;
    }
    // Any message set above marks the pan as refused; lo and hi are filled either way.
    plan.ok = plan.message.empty();
    return plan;
}

ManualZoomBounds ClampManualZoom(double left, double right, double xmin, double xmax) {
    // For example, typed bounds 900 and 100 on an axis of 150 .. 800 become left 150, right 800.
    if (left > right)
        std::swap(left, right);
    if (left < xmin)
        left = xmin;
    // A left bound at or past the axis end is pulled back to xmax - 1.
    if (left >= xmax)
        left = xmax - 1;
    if (right > xmax)
        right = xmax;
    return {left, right};
}

AxisSpan DataAxisSpan(const SpectrumSlot& s) {
    const SpectrumRecord& r = s.spectrum;
    const bool fromZero =
        r.detect_mode != DETECT_DIRECT || r.domain == DOMAIN_EXPLICIT_X || r.domain == DOMAIN_CHROMATOGRAM;
    const double first = fromZero ? 0 : 1;
    // last is held at first or above, so empty or one-point data give a zero-width span rather
    // than a reversed one.
    const double last = std::max(first, static_cast<double>(r.point_count - 1));
    double a = first, b = last;
    switch (s.x_unit) {
    case XUNIT_TIME_MS:
        // This mirrors ApplyAxisInterval's time conversion, point·1000/(2·bandwidth); point 1 at
        // bandwidth 1000 gives 0.5 ms.
        a = first * 1000 / (2 * r.bandwidth);
        b = last * 1000 / (2 * r.bandwidth);
        break;
    case XUNIT_MZ:
        a = PointToMass(first, r);
        b = PointToMass(last, r);
        break;
    case XUNIT_FREQUENCY_KHZ:
        a = PointToFrequency(first, r) / 1000;
        b = PointToFrequency(last, r) / 1000;
        break;
    case XUNIT_CHROMATOGRAM:
    case XUNIT_PEAK_LIST:
    case XUNIT_MASS_LIST_MZ:
        // Explicit-x units take the extremes of their x values; an empty x array keeps the point
        // indices.
        if (!r.x_data.empty()) {
            const auto [lo, hi] = std::minmax_element(r.x_data.begin(), r.x_data.end());
            a = *lo;
            b = *hi;
        }
        break;
    default:
        break;
    }
    // Ordering the ends covers conversions that run in either direction.
    return {std::min(a, b), std::max(a, b)};
}

TypedZoom CheckTypedZoom(double left, double right, const AxisSpan& data) {
    TypedZoom t;
    if (left > right)
        std::swap(left, right);
    // The dialog shows four decimals: an end typed as it is shown stands for that end.
    constexpr double kShownDecimal = 0.5e-4;
    // The tolerance is half of the fourth shown decimal plus a small relative slack for large
    // ends. For example, a data end of 123.45678, shown as 123.4568, matches because the two
    // differ by 0.00002.
    const auto near = [&](double v, double end) {
        return std::fabs(v - end) <= kShownDecimal + 1e-12 * std::fabs(end);
    };
    // A matched end is moved onto the data end only when it lies outside it; a typed value just
    // inside is kept.
    if (near(left, data.lo))
        left = std::max(left, data.lo);
    if (near(right, data.hi))
        right = std::min(right, data.hi);
    // The test is negated so that NaN bounds are refused as well.
    if (!(left >= data.lo && right <= data.hi)) {
        // snprintf cuts the text to the buffer if very large values would make it longer.
        char text[200];
        std::snprintf(text, sizeof text, "Left and Right must lie within the spectrum's range, %.4f to %.4f.",
                      data.lo, data.hi);
        t.message = text;
        return t;
    }
    t.ok = true;
    t.left = left;
    t.right = right;
    return t;
}

ManualZoomBounds ExactZoomBounds(const SpectrumSlot& s, double high, double low) {
    const SpectrumRecord& r = s.spectrum;
    switch (s.x_unit) {
    case XUNIT_MZ:
        // m/z axes take the bounds as they are, only ordered.
        return {std::min(low, high), std::max(low, high)};
    case XUNIT_POINT:
        // Data-point axes take the floored points of high and low in that order, without
        // reordering.
        return {std::floor(SMass_toPt(high, r)), std::floor(SMass_toPt(low, r))};
    case XUNIT_FREQUENCY_KHZ: {
        // The frequency axis is in kHz: take the frequencies of the two points in kHz.
        double points[2] = {SMass_toPt(high, r), SMass_toPt(low, r)};
        double hz[2] = {0, 0};
        // The two values written into hz are ordered and divided by 1000 for the kHz axis.
        Pt_tofreq(points, hz, 2, r);
        return {std::min(hz[0], hz[1]) / 1000, std::max(hz[0], hz[1]) / 1000};
    }
    default:
        return {1, 2};
    }
}

void OpenOnReadableMz(SpectrumSlot& s) {
    const SpectrumRecord& r = s.spectrum;
    const double atFirst = PointToMass(s.home_first, r), atLast = PointToMass(s.home_last, r);
    const double lowest = std::min(atFirst, atLast);
    // Nothing changes when the lowest end is not finite or not positive, or when the range is
    // already readable whole. For example, m/z 200 .. 700 is under 4·200 = 800, so it stays whole;
    // 200 .. 5000 goes on to be narrowed.
    if (!std::isfinite(lowest) || lowest <= 0 || std::max(atFirst, atLast) <= kReadableMzSpan * lowest)
        return;
    // The tallest lines among the points up to kMeasuredMzSpan times the lowest m/z (the points
    // nearer zero frequency carry the baseline, not ions), and the highest m/z of those lines.
    const long n = std::min<long>(r.point_count, static_cast<long>(r.data.size()));
    const auto pointAt = [&](double mz) { return MassToPoint(mz, r); };
    const double farPoint = pointAt(kMeasuredMzSpan * lowest);
    // a and b are the whole points of the home range, ordered and clamped to 0 .. n-1.
    const long a = std::clamp<long>(std::lround(std::ceil(std::min(s.home_first, s.home_last))), 0, n - 1);
    const long b = std::clamp<long>(std::lround(std::floor(std::max(s.home_first, s.home_last))), 0, n - 1);
    // A point counts as measured when it lies beyond the 100× bound, on the side away from the
    // lowest m/z; which side that is comes from comparing the two home ends. If farPoint is not
    // finite, nothing is measured, tallest stays 0, and the bound rests on kReadableMzSpan alone.
    const auto measured = [&](long i) {
        return std::isfinite(farPoint) && (atLast < atFirst ? i >= farPoint : i <= farPoint);
    };
    float tallest = 0;
    std::vector<float> sample; // every few points' magnitude, for the noise level
    // The noise sample takes every step-th point to stay near 65536 values; for example, 1,000,000
    // points give a step of 15.
    const long step = std::max(1L, (b - a + 1) / 65536);
    for (long i = a; i <= b; ++i) {
        if (!measured(i))
            continue;
        tallest = std::max(tallest, std::fabs(r.data[i]));
        if ((i - a) % step == 0)
            sample.push_back(std::fabs(r.data[i]));
    }
    // The median magnitude is the noise's: most points of a spectrum hold no line.
    float noise = 0;
    if (!sample.empty()) {
        // nth_element partly reorders the sample to reach the middle value without a full sort.
        // For an even count it picks the upper of the two middle values.
        std::nth_element(sample.begin(), sample.begin() + sample.size() / 2, sample.end());
        noise = sample[sample.size() / 2];
    }
    // A line must clear both the share of the tallest and the multiple of the noise. For example,
    // tallest 1000 and noise 30 give least = max(100, 150) = 150.
    const float least = std::max(kLineShare * tallest, kLineOverNoise * noise);
    double highestLine = 0;
    // This loop is skipped when no measured point has any height.
    for (long i = a; i <= b && tallest > 0; ++i)
        if (measured(i) && std::fabs(r.data[i]) >= least && std::fabs(r.data[i]) > 0)
            highestLine = std::max(highestLine, PointToMass(static_cast<double>(i), r));
    // For example, lowest m/z 200 with its highest line at 1500 gives upper = max(800, 1650) =
    // 1650.
    const double upper = std::max(kReadableMzSpan * lowest, kLineMargin * highestLine);
    const double bound = pointAt(upper);
    // Only a bound well inside the home range narrows the view (a law that gives no such point
    // leaves the whole range shown).
    if (!std::isfinite(bound) || bound <= std::min(s.home_first, s.home_last) + 1 ||
        bound >= std::max(s.home_first, s.home_last) - 1)
        return;
    // previous is set to home, so one Zoom Last brings back the whole range.
    s.previous_first = s.home_first;
    s.previous_last = s.home_last;
    // The bound replaces whichever shown end lies at high m/z, and the low-m/z end stays at home.
    s.shown_first = atLast < atFirst ? bound : s.home_first;
    s.shown_last = atLast < atFirst ? s.home_last : bound;
    s.pan_step = 0;
}

XUnitSwitch SwitchXUnit(SpectrumSlot& s, XUnitChoice choice, double highMass) {
    XUnitSwitch out;
    SpectrumRecord& r = s.spectrum;
    // refuse leaves ok false and the unit unchanged. take sets the unit and clears pan_step, so
    // the next pan measures in the new unit.
    auto refuse = [&](const char* title, const char* message) {
        out.title = title;
        out.message = message;
        return out;
    };
    auto take = [&](int unit, const char* axis) {
        s.x_unit = unit;
        s.pan_step = 0;
        out.ok = true;
        out.axisName = axis;
        return out;
    };
    switch (choice) {
    case XUnitChoice::Time:
        if (r.domain == DOMAIN_TRANSIENT)
            return take(XUNIT_TIME_MS, "Time (msec)");
        // Time on a peak list from a chromatogram switches the domain to transient and sets
        // loadRawFile for the caller. It also raises new_panel, so a later switch to m/z sets its
        // start point again.
        if (r.domain == DOMAIN_EXPLICIT_X) {
            // Without a parent chromatogram, nothing changes and no message is given.
            if (r.parent_slot < 0) // a peak list that was not opened from a chromatogram
                return out;
            s.new_panel = 1;
            r.domain = DOMAIN_TRANSIENT;
            out.loadRawFile = true;
            return take(XUNIT_TIME_MS, "Time (msec)");
        }
        return refuse("Plotting Error", "TIME not allowed for Frequency Domain Data");
    case XUnitChoice::Point:
        return take(XUNIT_POINT, "data point");
    case XUnitChoice::Mz:
        if (r.domain == DOMAIN_MASS_LIST)
            return take(XUNIT_MASS_LIST_MZ, "m/z");
        if (r.domain != DOMAIN_FREQUENCY && r.domain != DOMAIN_FREQUENCY_MZ)
            return refuse("Analyzer Error", "M/Z not allowed for Current Data");
        // Either frequency domain becomes the m/z domain, so a later Frequency switch turns it
        // back.
        r.domain = DOMAIN_FREQUENCY_MZ;
        // take's copy is discarded because out is changed by reference; the start point below
        // still has to be set.
        take(XUNIT_MZ, "m/z");
        if (s.new_panel) {
            s.new_panel = 0;
            const double p = SMass_toPt(highMass, r);
            // A positive highMass whose point lies below home_last becomes the new start of home,
            // previous and shown; otherwise the readable part is chosen.
            if (s.home_last > p && highMass > 0) {
                s.home_first = s.previous_first = s.shown_first = p;
                Set_Global_MinMax(s);
            } else {
                OpenOnReadableMz(s);
            }
        }
        return out;
    case XUnitChoice::Frequency:
        if (r.domain != DOMAIN_FREQUENCY && r.domain != DOMAIN_FREQUENCY_MZ)
            return refuse("Analyzer Error", "FREQUENCY not allowed for Current Data");
        r.domain = DOMAIN_FREQUENCY;
        return take(XUNIT_FREQUENCY_KHZ, "Frequency (kHz)");
    case XUnitChoice::PeakList:
        if (r.domain != DOMAIN_EXPLICIT_X)
            return refuse("Analyzer Error", "PEAKS not allowed for TIME DOMAIN Data");
        return take(XUNIT_PEAK_LIST, "m/z");
    case XUnitChoice::Chromatogram:
        if (r.domain != DOMAIN_CHROMATOGRAM)
            return refuse("Analyzer Error", "CHROMATOGRAPH not allowed for Current Data");
        return take(XUNIT_CHROMATOGRAM, "Time (s)");
    }
    // This is reached only for a value outside the enum, and returns ok false.
    return out;
}

void ResetRangesForTransient(SpectrumSlot& s) {
    const double n = s.spectrum.point_count;
    // Home ends one point before shown and previous; for example, 4096 points give home 1 .. 4095
    // and shown 1 .. 4096.
    s.home_first = s.previous_first = s.shown_first = 1;
    s.home_last = n - 1;
    s.previous_last = s.shown_last = n;
    Set_Global_MinMax(s);
}
