/*
 * Converts a cursor's x position from one plot unit to another by way of the data-point index.
 * toPoint maps the source unit to a point, fromPoint maps that point to the target unit, and
 * ConvertCursorX chains the two. Any unit outside the four handled ones, or any non-finite step,
 * gives nothing.
 */
#include "analysis/workbench/display/cursor_units.h"

#include "analysis/workbench/display/axis_conversions.h"

#include <cmath>

namespace {

std::optional<double> toPoint(double x, int unit, const SpectrumRecord& r) {
    switch (unit) {
    case XUNIT_POINT:
        return x;
    case XUNIT_TIME_MS:
        // Time is sampled at 2 × bandwidth per second, so for bandwidth 500000, 1 ms is 1 × 2 ×
        // 500000 / 1000 = 1000 points.
        return x * 2 * r.bandwidth / 1000;
    case XUNIT_MZ:
        return SMass_toPt(x, r);
    case XUNIT_FREQUENCY_KHZ:
        return FrequencyToPoint(x * 1000, r);
    default:
        return std::nullopt;
    }
}

std::optional<double> fromPoint(double p, int unit, const SpectrumRecord& r) {
    switch (unit) {
    case XUNIT_POINT:
        return p;
    case XUNIT_TIME_MS:
        // A bandwidth of 0 or less has no time axis, so the conversion gives nothing instead of
        // dividing by zero.
        return r.bandwidth > 0 ? std::optional<double>(p * 1000 / (2 * r.bandwidth)) : std::nullopt;
    case XUNIT_MZ:
        return SPt_tomass(p, r);
    case XUNIT_FREQUENCY_KHZ:
        return PointToFrequency(p, r) / 1000;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<double> ConvertCursorX(double x, int fromUnit, int toUnit, const SpectrumRecord& record) {
    // An unchanged unit returns x as it stands, even for explicit-x units and non-finite x.
    if (fromUnit == toUnit)
        return x;
    const std::optional<double> p = toPoint(x, fromUnit, record);
    if (!p || !std::isfinite(*p))
        return std::nullopt;
    const std::optional<double> out = fromPoint(*p, toUnit, record);
    if (!out || !std::isfinite(*out))
        return std::nullopt;
    return out;
}
