/*
 * Finds peaks in one or more m/z windows of a spectrum and returns them with the values the peak
 * lists and the auto-calibration use. The windows come from the exclusion notches, the include
 * rows or the plain search range. Each window becomes a span of data points walked segment by
 * segment: a rise of the smoothed signal and the fall after it. A segment that is too narrow or
 * too low is passed over. Otherwise its highest sample, if above the peak threshold, is refined by
 * a three-point parabola into a fractional apex, a height, an m/z and a half-height width.
 */
#include "analysis/batch/batch_peak_picker.h"

#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/noise_estimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

MzRange ordered(MzRange r) {
    // Table rows may be entered high to low; swapping lets every later step assume low <= high.
    if (r.high < r.low)
        std::swap(r.low, r.high);
    return r;
}

struct Thresholds {
    double peak = 0;     // T: an apex must lie above it
    double shoulder = 0; // V: a segment whose top stays below it is passed over
    double level = 0;    // noise level L (S/N mode)
    double width = 1.0;  // noise width σ (S/N mode)
};

Thresholds relativeOrAbsolute(const BatchPeakSettings& s, double maximum) {
    Thresholds t;
    if (s.relative) {
        // Relative thresholds are percentages of the window maximum: a peak threshold of 5 with a
        // maximum of 2000 gives T = 100.
        t.peak = s.peakThreshold / 100.0 * maximum;
        t.shoulder = s.noiseThreshold / 100.0 * maximum;
    } else {
        t.peak = s.peakThreshold;
        t.shoulder = s.noiseThreshold;
    }
    return t;
}

Thresholds thresholdsFor(const SpectrumRecord& record, const BatchPeakSettings& s, MzRange w,
                         double maximum) {
    if (!s.snMode)
        return relativeOrAbsolute(s, maximum);
    Thresholds t;
    // The noise is estimated over the whole window, centred on its midpoint. When no estimate
    // comes back, level 0 and width 1 remain, so the thresholds are plain multiples of 1.
    if (const auto noise = CalculateNoise(record, (w.low + w.high) / 2, std::fabs(w.low - w.high))) {
        t.level = noise->level;
        t.width = noise->width;
    }
    // The peak factor must lie in 2..10, else 10 is used. The shoulder factor becomes half the
    // entered peak threshold, not half of c, when it exceeds c or is below 1. Example: peak 4 and
    // noise 6 give T = L + 4σ and V = L + 2σ.
    const double c = s.peakThreshold >= 2 && s.peakThreshold <= 10 ? s.peakThreshold : 10.0;
    double d = s.noiseThreshold;
    if (d > c || d < 1)
        d = 0.5 * s.peakThreshold;
    t.peak = t.level + c * t.width;
    t.shoulder = t.level + d * t.width;
    return t;
}

// The quadratic through (−1, a), (0, b), (1, c): b + c1·x + c2·x².
struct Parabola {
    double c0, c1, c2;
};
Parabola threePoint(double a, double b, double c) {
    // The vertex of b + c1·x + c2·x² lies at x = −c1 / (2·c2), and it is a maximum only when c2 <
    // 0.
    return {b, 0.5 * (c - a), 0.5 * (a + c) - b};
}

// The rise, fall and apex of one segment of y starting at `begin`, the rise and fall bounded
// by `bound` (exclusive). The smoothed value s(i) = (y[i] + 2 y[i+1] + y[i+2]) / 4 belongs to
// point i + 1.
struct Segment {
    int top = 0;      // C: where the rise ended
    double topValue;  // E
    int end = 0;      // the valley after the fall
    bool rose = true; // false: the rise ran into the bound
};

template <class Y> Segment walkSegment(const Y* y, int begin, int bound) {
    // A [1, 2, 1]/4 smoothing that reads y[i + 2], so callers keep the bound at least two points
    // short of the data's end.
    auto s = [y](int i) { return 0.25 * y[i] + 0.5 * y[i + 1] + 0.25 * y[i + 2]; };
    Segment g;
    int i = begin;
    double p = 0;
    // The rise goes on while the smoothed value at i exceeds the raw sample last passed. p ends as
    // y[top], or stays 0 when the first test already fails.
    while (i < bound && s(i) > p) {
        p = y[i + 1];
        ++i;
    }
    g.top = i;
    g.topValue = p;
    if (i >= bound) {
        g.rose = false;
        return g;
    }
    int j = i;
    // The fall follows the smoothed values down until they stop falling or the bound is reached;
    // end is the point after the last falling step and never exceeds the bound.
    while (j + 1 < bound && s(j) > s(j + 1))
        ++j;
    g.end = j + 1;
    return g;
}

// Half-height crossings around an apex of height y[apex]: a is the first point from `begin`
// at or above half the apex, b the first point after a at or below it (or n).
template <class Y> std::pair<int, int> halfHeight(const Y* y, int begin, int apex, int n) {
    const double h = 0.5 * y[apex];
    int a = begin;
    while (a < n - 1 && y[a] < h)
        ++a;
    int b = a;
    while (b < n && y[b] > h)
        ++b;
    return {a, b};
}

} // namespace

std::vector<MzRange> BatchSearchWindows(const BatchPeakSettings& s) {
    std::vector<MzRange> windows;
    if (s.useExclude) {
        const auto& n = s.exclude;
        double upper = s.searchHighMz;
        // Notches are walked from the highest down, each closing the window above it. Example:
        // range 100–1000 with notches 200–300 and 500–600 gives 600–1000, 300–500, then 100–200.
        for (std::size_t k = n.size(); k-- > 0;) {
            windows.push_back(ordered({n[k].high, upper}));
            upper = n[k].low;
        }
        windows.push_back(ordered({s.searchLowMz, upper}));
    } else if (s.useInclude) {
        for (std::size_t k = s.include.size(); k-- > 0;)
            windows.push_back(ordered(s.include[k]));
    } else {
        windows.push_back(ordered({s.searchLowMz, s.searchHighMz}));
    }
    return windows;
}

BatchPickResult BatchFindPeaks(const SpectrumRecord& record, const BatchPeakSettings& settings) {
    BatchPickResult result;
    const float* y = record.data.data();
    const int n = static_cast<int>(
        std::min<std::size_t>(record.data.size(), static_cast<std::size_t>(std::max(record.point_count, 0))));
    for (const MzRange& w : BatchSearchWindows(settings)) {
        if (static_cast<int>(result.peaks.size()) >= kBatchPeakLimit)
            break;
        double pts[2];
        // The window's high m/z is converted first because m/z falls as the index rises, so it
        // gives the lower point. The negative-heterodyne mode runs the other way, so the two are
        // swapped.
        const double mz[2] = {w.high, w.low};
        Mass_topt(mz, pts, 2, record);
        double first = std::trunc(pts[0]), lastPoint = std::trunc(pts[1]);
        if (record.detect_mode == DETECT_NEGATIVE_HETERODYNE)
            std::swap(first, lastPoint);
        // Positions outside the data (or undefined) are brought to its ends before any
        // sample is read.
        first = std::isfinite(first) ? std::max(first, 0.0) : 0.0;
        // The window ends three points before the data, leaving room for the smoothing's y[i + 2]
        // and the parabola's y[apex + 1].
        lastPoint = std::isfinite(lastPoint) ? std::min(lastPoint, double(n) - 3) : double(n) - 3;
        const int start = first > n ? n + 1 : static_cast<int>(first);
        const int last = static_cast<int>(std::max(lastPoint, -1.0));
        // A window of three points or fewer, or one lying past the data, discards every peak found
        // so far, earlier windows included. The search then ends with badRange.
        if (start > n || last - start <= 2) {
            result.peaks.clear();
            result.badRange = true;
            return result;
        }
        double maximum = 0;
        for (int i = start; i < last; ++i)
            maximum = std::max(maximum, static_cast<double>(y[i]));
        result.maximum = maximum;
        const Thresholds t = thresholdsFor(record, settings, w, maximum);

        int begin = start;
        while (static_cast<int>(result.peaks.size()) < kBatchPeakLimit) {
            const Segment g = walkSegment(y, begin, last);
            if (!g.rose)
                break;
            // Narrow or low segments are skipped, except those ending within three points of the
            // window's end; such a segment is judged on its apex alone.
            if (g.end < last - 3 && (g.end - begin + 1 < settings.minPeakWidth || g.topValue < t.shoulder)) {
                begin = g.end;
                continue;
            }
            int apex = g.top;
            double top = g.topValue;
            // The rise can stop early on the smoothed values, so the highest raw sample anywhere
            // in the segment becomes the apex.
            for (int k = begin; k <= g.end; ++k)
                if (y[k] > top) {
                    top = y[k];
                    apex = k;
                }
            if (apex != start && apex != last && y[apex] > t.peak) {
                const Parabola q = threePoint(y[apex - 1], y[apex], y[apex + 1]);
                if (q.c2 < 0) {
                    // Example: samples 4, 10, 8 give c1 = 2 and c2 = −4, an offset of 0.25 points
                    // and a height of 10.25.
                    const double delta = -0.5 * q.c1 / q.c2;
                    BatchPickedPeak p;
                    p.apexPoint = apex + delta;
                    p.height = static_cast<float>((q.c2 * delta + q.c1) * delta + q.c0);
                    p.mz = SPt_tomass(p.apexPoint, record);
                    p.sn = settings.snMode ? (p.height - t.level) / t.width : 0.0;
                    p.rawFrequency = p.apexPoint * record.bandwidth / record.point_count;
                    Pt_tofreq(&p.apexPoint, &p.frequency, 1, record);
                    const auto [a, b] = halfHeight(y, begin, apex, n);
                    // The half-height crossings are whole points, so the width is only as fine as
                    // the point spacing.
                    p.fwhm = std::fabs(SPt_tomass(a, record) - SPt_tomass(b, record));
                    p.windowMax = maximum;
                    result.peaks.push_back(p);
                }
            }
            if (g.end >= last)
                break;
            begin = g.end;
        }
    }
    return result;
}

BatchPickResult BatchFindPeaksProfile(const SpectrumRecord& record, const BatchPeakSettings& settings) {
    BatchPickResult result;
    const MzRange w = ordered({settings.searchLowMz, settings.searchHighMz});
    // The bounds are cut toward zero and are exclusive: 100.7 to 500.2 searches x strictly between
    // 100 and 500.
    const double lo = std::trunc(w.low), hi = std::trunc(w.high);
    const float* y = record.data.data();
    const double* x = record.x_data.data();
    const int n = static_cast<int>(std::min({record.data.size(), record.x_data.size(),
                                             static_cast<std::size_t>(std::max(record.point_count, 0))}));
    double maximum = 0;
    for (int i = 0; i < n; ++i)
        if (lo < x[i] && x[i] < hi)
            maximum = std::max(maximum, static_cast<double>(y[i]));
    result.maximum = maximum;
    if (n < 3)
        return result;
    const Thresholds t = relativeOrAbsolute(settings, maximum);
    const int bound = n - 2;

    int begin = 0;
    while (begin < n && x[begin] < lo)
        ++begin;
    while (begin < bound && x[begin] < hi && static_cast<int>(result.peaks.size()) < kBatchPeakLimit) {
        const Segment g = walkSegment(y, begin, bound);
        if (!g.rose)
            break;
        if (g.end < bound && x[g.end] < hi &&
            (g.end - begin + 1 < settings.minPeakWidth || g.topValue < t.shoulder)) {
            begin = g.end;
            continue;
        }
        int apex = g.top;
        double top = g.topValue;
        for (int k = begin; k <= g.end && k < n; ++k)
            if (y[k] > top) {
                top = y[k];
                apex = k;
            }
        if (apex != 0 && apex != n - 1 && y[apex] > t.peak) {
            const Parabola q = threePoint(y[apex - 1], y[apex], y[apex + 1]);
            if (q.c2 < 0) {
                const double delta = -0.5 * q.c1 / q.c2;
                BatchPickedPeak p;
                p.apexPoint = apex + delta;
                p.height = static_cast<float>((q.c2 * delta + q.c1) * delta + q.c0);
                // Offsets the apex m/z by the fractional offset times the mean neighbour spacing.
                // Example: x = 100.0, 100.1, 100.2 with offset 0.25 gives 100.125.
                p.mz = x[apex] + delta * (x[apex + 1] - x[apex - 1]) / 2;
                const auto [a, b] = halfHeight(y, begin, apex, n);
                // b is n when the signal never falls back to half height, so both indices are
                // capped at the last point.
                p.fwhm = std::fabs(x[std::min(a, n - 1)] - x[std::min(b, n - 1)]);
                p.windowMax = maximum;
                result.peaks.push_back(p);
            }
        }
        if (g.end >= bound)
            break;
        begin = g.end;
    }
    return result;
}

void StoreBatchPeaks(SpectrumRecord& record, const std::vector<BatchPickedPeak>& peaks) {
    // The whole peak array is replaced, so no peaks from an earlier pick of the record remain.
    record.peaks.assign(peaks.size(), PeakEntry{});
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        PeakEntry& e = record.peaks[i];
        e.height = peaks[i].height;
        e.apex = peaks[i].apexPoint;
        e.spare = peaks[i].rawFrequency;
        e.fwhm = peaks[i].fwhm;
        e.origin = 0;
        e.mz = peaks[i].mz;
        e.sn = peaks[i].sn;
    }
    record.peak_count = static_cast<int32_t>(peaks.size());
}
