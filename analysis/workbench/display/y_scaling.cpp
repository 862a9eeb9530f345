/*
 * Turns a slot's y values into percent when the slot is relative, then picks the y-axis range from
 * the global or the local extremes, with a fallback of -1 .. 1 when that range is empty or
 * inverted.
 */
#include "analysis/workbench/display/y_scaling.h"

#include <cmath>

YAxisRange ScalePlotY(const SpectrumSlot& slot, float* y, int count) {
    const SpectrumRecord& r = slot.spectrum;
    // The axis starts at zero only for a non-zero domain with sed 0 and y_from_zero set.
    const bool fromZero = r.domain != 0 && r.sed == 0 && r.y_from_zero != 0;
    const double yMax = slot.y_max, yMin = slot.y_min;
    const double localMin = slot.local_y_min, localMax = slot.local_y_max;
    const bool maxDominates = std::fabs(yMax) > std::fabs(yMin);

    if (slot.y_relative == 1) {
        double divisor;
        // Frequency spectra divide by the signed maximum; other data divide by whichever extreme
        // is larger in magnitude. For example, yMax 2 and yMin -8 give a divisor of 8.
        if (r.domain == DOMAIN_FREQUENCY || (r.domain == DOMAIN_FREQUENCY_MZ && r.sed == 0))
            divisor = yMax;
        else
            divisor = maxDominates ? std::fabs(yMax) : std::fabs(yMin);
        if (divisor == 0) // a spectrum of zeros: percent of nothing stays as it is
            divisor = 100;
        for (int i = 0; i < count; ++i)
            y[i] = static_cast<float>(y[i] * 100.0 / divisor);
    }

    YAxisRange range;
    // For a relative global axis where the maximum dominates, yMax 50 and yMin -10 give -20 ..
    // 100.
    if (slot.y_relative == 1 && slot.y_global == 1) {
        if (fromZero)
            range = {0, 100};
        else if (maxDominates)
            range = {100 * yMin / yMax, 100};
        else
            range = {-100, -100 * yMax / yMin};
    } else if (slot.y_relative == 1) {
        if (fromZero)
            range = {0, 100 * localMax / yMax};
        else if (maxDominates)
            range = {100 * localMin / yMax, 100 * localMax / yMax};
        else
            range = {-100 * localMin / yMin, -100 * localMax / yMin};
    } else if (slot.y_global == 1) {
        range = {fromZero ? 0 : yMin, yMax};
    } else {
        range = {fromZero ? 0 : localMin, localMax};
    }
    // The test is negated so that it also catches NaN ends, such as 0/0 from two zero extremes, as
    // well as equal ends.
    if (!(range.min < range.max))
        range = {-1, 1};
    return range;
}
