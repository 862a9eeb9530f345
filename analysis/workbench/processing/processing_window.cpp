/*
 * Converts cursor positions in a plot's x unit into data-point positions and turns a pair of them
 * into an ordered window of whole points. Time uses the sampling rate, m/z and kHz use the
 * calibration, and units with explicit x lists use the nearest index.
 */
#include "analysis/workbench/processing/processing_window.h"

#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A linear scan in which only a strictly closer value replaces best, so on a tie the lower index
// wins; an empty list returns x unchanged.
double nearestIndex(double x, const std::vector<double>& xs) {
    if (xs.empty())
        return x;
    std::size_t best = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (std::fabs(xs[i] - x) < std::fabs(xs[best] - x))
            best = i;
    return static_cast<double>(best);
}

int32_t truncatedPoint(double p) {
    // NaN maps to the int32 minimum; any other value is clamped into int32 range and truncated
    // toward zero, so -0.7 becomes 0.
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (std::isnan(p))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(std::clamp(p, lo, hi)));
}

} // namespace

double CursorToPoint(double x, int x_unit, const SpectrumRecord& record) {
    switch (x_unit) {
    case XUNIT_TIME_MS:
        // The rate is 2 × bandwidth points per second: 5 ms at a bandwidth of 1e6 gives
        // 2·5·1e6/1000 = 10000.
        return 2 * x * record.bandwidth / 1000;
    case XUNIT_MZ:
        return One_mass_topt(x, record);
    case XUNIT_FREQUENCY_KHZ: {
        const double f = x * 1000;
        double p = 0;
        Freq_topt(&f, &p, 1, record);
        return p;
    }
    case XUNIT_CHROMATOGRAM:
    case XUNIT_PEAK_LIST:
    case XUNIT_MASS_LIST_MZ:
        return nearestIndex(x, record.x_data);
    default:
        return x;
    }
}

PointWindow WindowBetweenCursors(double x1, double x2, int x_unit, const SpectrumRecord& record) {
    const double p1 = CursorToPoint(x1, x_unit, record), p2 = CursorToPoint(x2, x_unit, record);
    return {truncatedPoint(std::min(p1, p2)), truncatedPoint(std::max(p1, p2))};
}
