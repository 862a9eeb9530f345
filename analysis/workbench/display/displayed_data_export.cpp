/*
 * Rebuilds a slot's shown range for the displayed-data export, with its own decimation to the
 * graph width. Data-point, time and frequency go through pointBins, and m/z goes through massBins;
 * both read each bin with its own ClampedBinExtremes call. Chromatograms are copied from x_data.
 * Unlike the display trace, m/z here also switches on 2W, not 4000, points. DisplayedDataCsv then
 * writes the resulting pairs as text.
 */
#include "analysis/workbench/display/displayed_data_export.h"

#include "analysis/workbench/display/axis_conversions.h"
#include "analysis/workbench/display/display_ranges.h"
#include "analysis/workbench/display/extremes.h"

#include <algorithm>
#include <cstdio>

namespace {

// Data-point bins shared by the point, time and frequency exports: W bins of n/W points;
// `binX` gives the two x values of a bin from its ends.
template <class BinX, class PointX>
void pointBins(const SpectrumSlot& s, int w, TracePoints& out, BinX&& binX, PointX&& pointX) {
    const ShownSpan span = ShownSpanOf(s);
    // Spans above two points per column are binned, and shorter ones are written point by point. A
    // span of zero or fewer points writes nothing.
    if (span.n > 2 * w) {
        const double step = static_cast<double>(span.n) / w;
        for (int i = 0; i < w; ++i) {
            // Bin ends stay fractional. With n = 1000 and w = 400 the step is 2.5, so bin 1 reads
            // from shown_first + 2.5 to shown_first + 4.0, truncated by the clamp.
            const double lo = s.shown_first + i * step;
            const double hi = lo + step - 1;
            const Extremes e = ClampedBinExtremes(s.spectrum.data, lo, hi);
            auto [x1, x2] = binX(i * step, lo, hi);
            out.x.insert(out.x.end(), {x1, x2});
            out.y.insert(out.y.end(), {e.min, e.max});
        }
        return;
    }
    for (int c = 0; c < span.n; ++c) {
        out.x.push_back(pointX(s.shown_first + c));
        out.y.push_back(ClampedSampleAt(s.spectrum.data, static_cast<long>(span.s) + c));
    }
}

void massBins(const SpectrumSlot& s, int w, TracePoints& out) {
    const SpectrumRecord& r = s.spectrum;
    const ShownSpan span = ShownSpanOf(s);
    if (span.n > 2 * w) {
        const double ma = PointToMass(s.shown_last, r);
        const double mb = PointToMass(s.shown_first, r);
        // There are w bins of equal m/z width from the m/z of shown_last to that of shown_first.
        // Each bin's point ends are ordered by the clamp.
        const double step = (mb - ma) / w;
        for (int i = 0; i < w; ++i) {
            const double p1 = MassToPoint(ma + i * step, r);
            const double p2 = MassToPoint(ma + (i + 1) * step, r);
            const Extremes e = ClampedBinExtremes(r.data, p1, p2);
            // The x pair is the m/z of the two converted points, so each pair spans its bin.
            out.x.insert(out.x.end(), {PointToMass(p1, r), PointToMass(p2, r)});
            out.y.insert(out.y.end(), {e.min, e.max});
        }
        return;
    }
    for (int c = 0; c < span.n; ++c) {
        out.x.push_back(PointToMass(s.shown_first + c, r));
        out.y.push_back(ClampedSampleAt(r.data, static_cast<long>(span.s) + c));
    }
}

} // namespace

ExportTrace BuildExportTrace(const SpectrumSlot& s, int graphWidth) {
    ExportTrace trace;
    const int w = std::max(graphWidth, 1);
    const SpectrumRecord& r = s.spectrum;
    TracePoints& out = trace.points;
    // Both points of a bin take the bin's start, giving a vertical pair as in the display trace.
    auto same = [](double binStart, double, double) { return std::pair{binStart, binStart}; };
    auto frequency = [&r](double p) { return PointToFrequency(p, r) / 1000; };
    switch (s.x_unit) {
    case XUNIT_POINT:
    case XUNIT_TIME_MS: {
        pointBins(
            s, w, out, [&](double at, double lo, double hi) { return same(at + s.shown_first, lo, hi); },
            [](double p) { return p; });
        if (s.x_unit == XUNIT_TIME_MS)
            for (double& x : out.x)
                x = x * 1000 / (2 * r.bandwidth);
        break;
    }
    case XUNIT_FREQUENCY_KHZ:
        pointBins(
            s, w, out,
            [&](double, double lo, double hi) {
                return std::pair{frequency(lo), frequency(hi)};
            },
            frequency);
        break;
    case XUNIT_MZ:
        // Only m/z reports a negative span; massBins then writes no points.
        trace.negativeSpan = ShownSpanOf(s).n < 0;
        massBins(s, w, out);
        break;
    case XUNIT_CHROMATOGRAM: {
        const ShownSpan span = ShownSpanOf(s);
        const long available = static_cast<long>(std::min(r.data.size(), r.x_data.size()));
        // The copy stops at the shorter of data and x_data, and it skips indices before 0.
        for (long c = 0; c < span.n && span.s + c < available; ++c) {
            if (span.s + c < 0)
                continue;
            out.x.push_back(r.x_data[span.s + c]);
            out.y.push_back(r.data[span.s + c]);
        }
        break;
    }
    default:
        // An unhandled unit returns with built false and no points.
        return trace;
    }
    trace.built = true;
    return trace;
}

std::string DisplayedDataCsv(const TracePoints& points) {
    std::string text;
    text.reserve(points.x.size() * 24);
    char line[720]; // room for two "%f" of the largest doubles
    // Pairs stop at the shorter of x and y.
    for (std::size_t i = 0; i < points.x.size() && i < points.y.size(); ++i) {
        std::snprintf(line, sizeof line, "%f,%f\n", points.x[i], static_cast<double>(points.y[i]));
        text += line;
    }
    return text;
}
