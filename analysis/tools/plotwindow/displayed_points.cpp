/*
 * Builds the m/z and intensity of the points a spectrum plot shows, and turns cursor positions and
 * plot x into m/z and back for each x unit. Shown points are copied from record.data from the
 * truncated first shown index, each given the mass of its own sample index. With a stop flag the
 * copy is split into stretches of 65536 points run on workers, and a stop yields no points. List
 * units copy the stored x and y over the shown span as they stand.
 */
#include "analysis/tools/plotwindow/displayed_points.h"

#include "analysis/workbench/display/axis_conversions.h"
#include "analysis/workbench/display/display_ranges.h"
#include "analysis/workbench/processing/processing_window.h"
#include "platform/parallel/worker_pool.h"

#include <algorithm>
#include <cmath>

namespace {

DisplayedPoints build(const SpectrumRecord& record, double shownFirst, double shownLast,
                      const std::atomic<bool>* stop) {
    DisplayedPoints d;
    // A negative point_count counts as none, and the count never passes the stored data.
    const long long available =
        std::min<long long>(std::max(record.point_count, 0), static_cast<long long>(record.data.size()));
    // shownFirst 10.7 and shownLast 20.2 give span 10 from start 10, so points 10 to 19.
    const double span = std::trunc(shownLast - shownFirst + 1);
    const long long start = static_cast<long long>(std::trunc(shownFirst));
    // The negated test also turns away a NaN span.
    if (!(span > 0) || start < 0 || start >= available)
        return d;
    const long long count = std::min(static_cast<long long>(span), available - start);
    d.x.resize(count);
    d.y.resize(count);
    double* x = d.x.data();
    float* y = d.y.data();
    const float* data = record.data.data() + start;
    // Each point's m/z is that of the sample it carries: a zoom whose range starts between
    // two points must not move the masses read from the display.
    auto stretch = [=, &record](long long from, long long to) {
        for (long long i = from; i < to; ++i) {
            x[i] = PointToMass(static_cast<double>(start + i), record);
            y[i] = data[i];
        }
    };
    if (!stop) {
        stretch(0, count);
        return d;
    }
    constexpr long long kStretch = 1 << 16;
    // Rounded up: 150000 points make 3 stretches.
    const int stretches = static_cast<int>((count + kStretch - 1) / kStretch);
    passes::runOnWorkers(stretches, [&](int k) {
        // Each stretch checks stop only before it begins; one already running finishes.
        if (!stop->load(std::memory_order_relaxed))
            stretch(k * kStretch, std::min(count, (k + 1) * kStretch));
    });
    // A stop returns empty points rather than partly filled ones.
    if (stop->load(std::memory_order_relaxed))
        return {};
    return d;
}

} // namespace

DisplayedPoints BuildDisplayedPoints(const SpectrumRecord& record, double shownFirst, double shownLast) {
    return build(record, shownFirst, shownLast, nullptr);
}

DisplayedPoints BuildDisplayedPoints(const SpectrumRecord& record, double shownFirst, double shownLast,
                                     const std::atomic<bool>& stop) {
    return build(record, shownFirst, shownLast, &stop);
}

bool PlotUnitIsList(int xUnit) {
    return xUnit == XUNIT_PEAK_LIST || xUnit == XUNIT_MASS_LIST_MZ || xUnit == XUNIT_CHROMATOGRAM;
}

DisplayedPoints DisplayedListPoints(const SpectrumSlot& slot) {
    DisplayedPoints d;
    const SpectrumRecord& r = slot.spectrum;
    const ShownSpan span = ShownSpanOf(slot);
    const long available = static_cast<long>(std::min(r.data.size(), r.x_data.size()));
    const long first = std::clamp<long>(span.s, 0, available);
    // Both ends are clamped into the stored points, so a negative or overlong span copies fewer
    // points or none.
    const long n = std::clamp<long>(span.n, 0, available - first);
    d.x.assign(r.x_data.begin() + first, r.x_data.begin() + first + n);
    d.y.assign(r.data.begin() + first, r.data.begin() + first + n);
    return d;
}

bool PlotUnitHasMassAxis(int xUnit) {
    return xUnit == XUNIT_POINT || xUnit == XUNIT_TIME_MS || xUnit == XUNIT_MZ ||
           xUnit == XUNIT_FREQUENCY_KHZ;
}

std::optional<double> CursorToMz(double x, int xUnit, const SpectrumRecord& record) {
    if (!PlotUnitHasMassAxis(xUnit))
        return std::nullopt;
    if (xUnit == XUNIT_MZ)
        return x;
    // The other mass-axis units go through the point index.
    return PointToMass(CursorToPoint(x, xUnit, record), record);
}

double MzToPlotX(double mz, int xUnit, const SpectrumRecord& record) {
    if (xUnit == XUNIT_MZ)
        return mz;
    const double point = MassToPoint(mz, record);
    switch (xUnit) {
    case XUNIT_TIME_MS:
        // Point 1000 with bandwidth 500000 gives 1; without a positive bandwidth the point index
        // is returned.
        return record.bandwidth > 0 ? point * 1000 / (2 * record.bandwidth) : point;
    case XUNIT_FREQUENCY_KHZ:
        return PointToFrequency(point, record) / 1000;
    default:
        // Every other unit, XUNIT_POINT among them, plots the point index.
        return point;
    }
}
