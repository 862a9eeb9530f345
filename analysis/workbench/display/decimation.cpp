/*
 * Builds the points a plot draws for a slot's shown range. BuildDisplayTrace chooses a path by
 * x_unit. Data-point and time use pointTrace, with time scaled afterwards. Frequency and m/z have
 * their own traces, and explicit-x units copy x_data. Every binned path first fills a BinnedTrace
 * with x pairs and index ranges. finishBins then reads the extremes of all bins in one
 * RangesExtremes call, adding the whole shown range when asked, so the local extremes come from
 * the same pass. Ranges drawn point by point read their extremes separately.
 * Selective_Mass_Display reuses massBins to fill caller-owned arrays.
 */
#include "analysis/workbench/display/decimation.h"

#include "analysis/workbench/display/axis_conversions.h"
#include "analysis/workbench/display/display_ranges.h"

#include <algorithm>
#include <cmath>

namespace {

// The shown range as the local extremes read it: n values from index s, inside the data.
IndexRange shownRange(const SpectrumSlot& slot) {
    const long size = static_cast<long>(slot.spectrum.data.size());
    const ShownSpan span = ShownSpanOf(slot);
    // Called only with non-empty data (binLocal is null and the later read is skipped when empty),
    // so size - 1 is a valid upper bound.
    const long first = std::clamp<long>(span.s, 0, size - 1);
    // The last index is held at or after first, so a shown span of zero or fewer points still
    // yields a one-point range.
    return {first, std::clamp<long>(first + span.n - 1, first, size - 1)};
}

// A decimated trace under construction: two x values and one data range per bin.
struct BinnedTrace {
    std::vector<double> x;
    std::vector<IndexRange> bins;
};

// Fills the y values of the bins (minimum, then maximum) and, if asked, the extremes of the
// shown range, all in one pass over the samples.
void finishBins(const SpectrumSlot& slot, BinnedTrace& binned, TracePoints& out, Extremes* local) {
    // The shown range goes after the bins, so it is e.back() and the bin loop below never copies
    // it into y.
    if (local)
        binned.bins.push_back(shownRange(slot));
    const std::vector<Extremes> e = RangesExtremes(slot.spectrum.data, binned.bins);
    // The bin count comes from x and not from bins, because bins may carry the extra shown range.
    const std::size_t bins = binned.x.size() / 2;
    out.y.resize(2 * bins);
    for (std::size_t j = 0; j < bins; ++j) {
        out.y[2 * j] = e[j].min;
        out.y[2 * j + 1] = e[j].max;
    }
    if (local)
        *local = e.back();
    out.x = std::move(binned.x);
}

// Points of a range drawn one by one, y = data[s + c].
void pointByPoint(const SpectrumSlot& slot, TracePoints& out, auto&& xOf) {
    const ShownSpan span = ShownSpanOf(slot);
    const int n = std::max(span.n, 0);
    out.x.resize(n);
    out.y.resize(n);
    for (int c = 0; c < n; ++c) {
        out.x[c] = xOf(span.s + c);
        out.y[c] = ClampedSampleAt(slot.spectrum.data, static_cast<long>(span.s) + c);
    }
}

// Data-point and time units: W bins of n/W points, both points of a bin at x = j*step + s.
bool pointTrace(const SpectrumSlot& slot, int w, TracePoints& out, Extremes* local) {
    const ShownSpan span = ShownSpanOf(slot);
    // At most two points per pixel column are drawn one by one. With w = 500, n = 1000 goes point
    // by point, while n = 1001 gives 500 bins of about 2.002 points.
    if (span.n <= 2 * w) {
        pointByPoint(slot, out, [](double p) { return p; });
        return false;
    }
    // The step is fractional, and ClampedBin truncates each bin's ends to whole indices.
    const double step = static_cast<double>(span.n) / w;
    BinnedTrace binned;
    binned.x.resize(2 * static_cast<std::size_t>(w));
    binned.bins.resize(w);
    for (int j = 0; j < w; ++j) {
        const double lo = slot.shown_first + j * step;
        binned.bins[j] = ClampedBin(slot.spectrum.data.size(), lo, lo + step - 1);
        // Both points of a bin share one x, so its minimum and maximum draw as a vertical stroke.
        binned.x[2 * j] = binned.x[2 * j + 1] = j * step + span.s;
    }
    finishBins(slot, binned, out, local);
    return true;
}

bool frequencyTrace(const SpectrumSlot& slot, TracePoints& out, Extremes* local) {
    const ShownSpan span = ShownSpanOf(slot);
    const SpectrumRecord& r = slot.spectrum;
    // The threshold here is the fixed 4000 trace points, not the graph width.
    if (span.n <= kSpectrumTracePoints) {
        pointByPoint(slot, out, [&r](double p) { return PointToFrequency(p, r) / 1000; });
        return false;
    }
    const int bins = kSpectrumTracePoints / 2;
    // There are 2000 bins over n points. For n = 10000 the step is 5, so bin 0 covers lo 0 (plus
    // shown_first) through hi lo + 4.
    const double step = 2.0 * span.n / kSpectrumTracePoints;
    BinnedTrace binned;
    binned.x.resize(kSpectrumTracePoints);
    binned.bins.resize(bins);
    for (int j = 0; j < bins; ++j) {
        const double lo = std::floor(j * step + slot.shown_first);
        const double hi = std::floor(lo + step - 1);
        binned.bins[j] = ClampedBin(r.data.size(), lo, hi);
        // The two points take the frequencies of the bin's two ends, so the pair spans the bin's
        // width.
        binned.x[2 * j] = PointToFrequency(lo, r) / 1000;
        binned.x[2 * j + 1] = PointToFrequency(hi, r) / 1000;
    }
    finishBins(slot, binned, out, local);
    return true;
}

// m/z: count/2 bins of equal m/z width from the lowest shown m/z upwards.
void massBins(const SpectrumSlot& slot, int count, BinnedTrace& binned) {
    const SpectrumRecord& r = slot.spectrum;
    // The bins run from the m/z of shown_last up to the m/z of shown_first.
    const double mLow = SPt_tomass(slot.shown_last, r);
    const double mHigh = SPt_tomass(slot.shown_first, r);
    // The step is sized so that count/2 bins span the range. For count 4000 there are 2000 bins,
    // each (mHigh − mLow) / 2000 wide.
    const double step = 2 * (mHigh - mLow) / count;
    // An odd count is truncated: count 5 gives 2 bins and 4 x values.
    binned.x.resize(static_cast<std::size_t>(count / 2) * 2);
    binned.bins.resize(count / 2);
    double p1 = std::floor(MassToPoint(mLow, r));
    for (int j = 0; j < count / 2; ++j) {
        // Each bin ends at the point where the next one starts, and ClampedBin is inclusive, so a
        // boundary sample is read by both neighbouring bins.
        const double p2 = std::floor(MassToPoint(mLow + (j + 1) * step, r));
        binned.bins[j] = ClampedBin(r.data.size(), p1, p2);
        binned.x[2 * j] = SPt_tomass(p1, r);
        binned.x[2 * j + 1] = SPt_tomass(p2, r);
        p1 = p2; // the next bin starts where this one ends
    }
}

bool massTrace(const SpectrumSlot& slot, TracePoints& out, Extremes* local) {
    const ShownSpan span = ShownSpanOf(slot);
    if (span.n <= kSpectrumTracePoints) {
        pointByPoint(slot, out, [&slot](double p) { return SPt_tomass(p, slot.spectrum); });
        return false;
    }
    BinnedTrace binned;
    massBins(slot, kSpectrumTracePoints, binned);
    finishBins(slot, binned, out, local);
    return true;
}

void explicitTrace(const SpectrumSlot& slot, TracePoints& out) {
    const ShownSpan span = ShownSpanOf(slot);
    const SpectrumRecord& r = slot.spectrum;
    // Both arrays are limited to the shorter length, so neither copy reads past its data.
    const long available = static_cast<long>(std::min(r.data.size(), r.x_data.size()));
    const long first = std::clamp<long>(span.s, 0, available);
    // A negative span gives zero points, and n never runs past the available samples.
    const long n = std::clamp<long>(span.n, 0, available - first);
    out.x.assign(r.x_data.begin() + first, r.x_data.begin() + first + n);
    out.y.assign(r.data.begin() + first, r.data.begin() + first + n);
}

} // namespace

bool BuildDisplayTrace(const SpectrumSlot& slot, int graphWidth, TracePoints& out, Extremes* local) {
    out.x.clear();
    out.y.clear();
    if (local)
        *local = Extremes{};
    // A width of at least 1 keeps pointTrace's step n / w finite.
    const int w = std::max(graphWidth, 1);
    const bool empty = slot.spectrum.data.empty();
    // Empty data takes no extremes, so local keeps the zeros set above.
    Extremes* binLocal = empty ? nullptr : local;
    bool built = true, binned = false;
    switch (slot.x_unit) {
    case XUNIT_POINT:
    case XUNIT_TIME_MS:
        binned = pointTrace(slot, w, out, binLocal);
        if (slot.x_unit == XUNIT_TIME_MS) {
            // Points become milliseconds as p × 1000 / (2 × bandwidth), the inverse of the
            // sampling rate used in cursor_units.
            const double scale = 1000.0 / (2.0 * slot.spectrum.bandwidth);
            for (double& x : out.x)
                x *= scale;
        }
        break;
    case XUNIT_FREQUENCY_KHZ:
        binned = frequencyTrace(slot, out, binLocal);
        break;
    case XUNIT_MZ:
        binned = massTrace(slot, out, binLocal);
        break;
    case XUNIT_CHROMATOGRAM:
    case XUNIT_PEAK_LIST:
    case XUNIT_MASS_LIST_MZ:
        explicitTrace(slot, out);
        break;
    default:
        built = false;
        break;
    }
    // Ranges drawn point by point (or not at all) take their extremes on their own.
    if (local && !empty && !binned) {
        const IndexRange r = shownRange(slot);
        *local = RangeExtremes(slot.spectrum.data.data() + r.first,
                               static_cast<std::size_t>(r.last - r.first + 1));
    }
    // The result is false only for an x unit outside the cases above, and out is then left empty.
    return built;
}

int Selective_Mass_Display(const SpectrumSlot& slot, double* x, float* y, int count) {
    // Too few points or no data writes nothing.
    if (count < 2 || slot.spectrum.data.empty())
        return 0;
    BinnedTrace binned;
    massBins(slot, count, binned);
    const std::vector<Extremes> e = RangesExtremes(slot.spectrum.data, binned.bins);
    // There are count/2 bins, so x and y must each hold at least count/2 × 2 entries.
    for (std::size_t j = 0; j < binned.bins.size(); ++j) {
        x[2 * j] = binned.x[2 * j];
        x[2 * j + 1] = binned.x[2 * j + 1];
        y[2 * j] = e[j].min;
        y[2 * j + 1] = e[j].max;
    }
    // The result is 0 on every path, including the early return.
    return 0;
}
