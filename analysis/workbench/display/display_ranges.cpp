/*
 * Keeps a slot's shown and home ranges inside its data and stores the y extremes over them.
 * InitializeDisplayState derives every range from point_count. ClampShownRange orders and clamps
 * the shown range, and Set_Local_MinMax runs it before reading the local extremes.
 * Set_Global_MinMax clamps the home range and takes the global extremes. ShownSpanOf turns the
 * fractional range ends into the integer count and start that the redraw and export use.
 */
#include "analysis/workbench/display/display_ranges.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int pointCountOf(const SpectrumSlot& slot) {
    // point_count is limited to [0, data.size()], so a count larger than the buffer never leads to
    // reads past it.
    return static_cast<int>(
        std::min<std::size_t>(std::max(slot.spectrum.point_count, 0), slot.spectrum.data.size()));
}

// Extremes over the inclusive index range [first, last], already inside the data.
Extremes extremesOver(const SpectrumSlot& slot, long first, long last) {
    if (last < first)
        return {};
    return RangeExtremes(slot.spectrum.data.data() + first, static_cast<std::size_t>(last - first + 1));
}

} // namespace

void InitializeDisplayState(SpectrumSlot& s) {
    const int n = s.spectrum.point_count;
    s.plot_handle = -1;
    // A spectrum leaves out its first (DC) point; a chromatogram shows every file of its series.
    const int first = s.spectrum.domain == DOMAIN_CHROMATOGRAM ? 0 : 1;
    s.shown_first = s.home_first = s.previous_first = first;
    s.shown_last = s.home_last = s.previous_last = n - 1;
    s.x_unit = XUNIT_TIME_MS;
    s.y_relative = 0;
    s.y_global = 0;
    s.pan_step = 0;
    // For n = 2, home_first becomes max(−1, 1) = 1 and home_last is 1. For n = 1, home_first is 1
    // above home_last 0, but ClampedBinExtremes orders and clamps the two ends.
    if (n - 1 <= 1 && first == 1)
        s.home_first = std::max(n - 3, 1);
    const Extremes e = ClampedBinExtremes(s.spectrum.data, s.home_first, s.home_last);
    s.y_min = e.min;
    s.y_max = e.max;
    s.local_y_min = s.y_min;
    s.local_y_max = s.y_max;
}

void ClampShownRange(SpectrumSlot& s) {
    const int n = pointCountOf(s);
    if (s.shown_first > s.shown_last)
        std::swap(s.shown_first, s.shown_last);
    if (n < 3) {
        // Too short for the usual end clamps (they would reach index -1): show it whole.
        s.shown_first = 0;
        s.shown_last = std::max(n - 1, 0);
    } else {
        // Comparisons with NaN are false, so NaN needs its own check to be replaced.
        if (s.shown_first >= n || std::isnan(s.shown_first))
            s.shown_first = n - 1;
        // The last point of a spectrum is not drawn; a chromatogram's last file is.
        const int lastDrawn = s.spectrum.domain == DOMAIN_CHROMATOGRAM ? n - 1 : n - 2;
        if (s.shown_last > lastDrawn || std::isnan(s.shown_last))
            s.shown_last = lastDrawn;
        if (s.shown_first < 0)
            s.shown_first = 0;
        if (s.shown_last < 0)
            s.shown_last = 0;
        // After the end clamps, a first index above the last collapses the range to a single
        // point.
        if (s.shown_first > s.shown_last)
            s.shown_first = s.shown_last;
    }
}

int Set_Local_MinMax(SpectrumSlot& s) {
    ClampShownRange(s);
    const int n = pointCountOf(s);
    if (n == 0)
        return 0;
    const ShownSpan span = ShownSpanOf(s);
    // ShownSpanOf truncates the fractional ends, so the result is clamped again into [0, n−1].
    const long first = std::clamp<long>(span.s, 0, n - 1);
    const long last = std::clamp<long>(first + span.n - 1, first, n - 1);
    const Extremes e = extremesOver(s, first, last);
    s.local_y_min = e.min;
    s.local_y_max = e.max;
    return 0;
}

int Set_Global_MinMax(SpectrumSlot& s) {
    const int n = pointCountOf(s);
    if (s.home_last >= n)
        s.home_last = n - 1;
    // For example, home_last 10 with home_first 12 gives home_first 8. The next clamp can still
    // push home_first past a small home_last, and ClampedBinExtremes reads the ordered pair.
    if (s.home_first >= s.home_last)
        s.home_first = s.home_last - 2;
    if (s.home_first <= 0)
        s.home_first = 1;
    // With no points the clamped home range is still stored, but y_min and y_max keep their old
    // values.
    if (n == 0)
        return 0;
    const Extremes e = ClampedBinExtremes(s.spectrum.data, s.home_first, s.home_last);
    s.y_max = e.max;
    s.y_min = e.min;
    return 0;
}

int Set_MinMax(const SpectrumSlot& slot, float& minOut, float& maxOut, int i1, int i2) {
    const Extremes e = ClampedBinExtremes(slot.spectrum.data, i1, i2);
    minOut = e.min;
    maxOut = e.max;
    return 0;
}

ShownSpan ShownSpanOf(const SpectrumSlot& slot) {
    const double n = slot.shown_last - slot.shown_first + 1;
    ShownSpan span;
    // Clamping to ±2e9 keeps the cast inside int, and a non-finite value reads as 0.
    span.n = std::isfinite(n) ? static_cast<int>(std::clamp(n, -2e9, 2e9)) : 0;
    span.s = std::isfinite(slot.shown_first) ? static_cast<int>(std::clamp(slot.shown_first, -2e9, 2e9)) : 0;
    return span;
}
