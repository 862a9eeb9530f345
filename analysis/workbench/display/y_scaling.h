// The y scaling of a plot: relative traces in percent of the global extreme, and the y-axis
// range from the global or the local extremes.
#pragma once

#include "analysis/data/slot_table.h"

struct YAxisRange {
    double min = -1, max = 1;
};

// Rescales y[0 .. count-1] to percent when the slot is relative and returns the y-axis range
// for the slot's scaling (a range with min >= max becomes -1 .. 1).
YAxisRange ScalePlotY(const SpectrumSlot& slot, float* y, int count);
