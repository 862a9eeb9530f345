// The points a plot window draws for a slot's shown range in its x unit: min/max decimation to
// 2W points (W = graph width in pixels) for data-point and time units, to 4000 points for
// frequency and m/z, explicit-x spectra whole. Each pair of decimated points is the minimum
// and the maximum of one bin, so peaks survive. The caller clamps the shown range first
// (Set_Local_MinMax); every read is clamped to the data as well.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/workbench/display/extremes.h"

#include <vector>

struct TracePoints {
    std::vector<double> x;
    std::vector<float> y;
};

// Number of points frequency and m/z traces are decimated to.
inline constexpr int kSpectrumTracePoints = 4000;

// The trace of the slot's shown range; false (and no points) for an x unit that draws nothing.
// With `local` given, it receives the extremes of the shown range (as Set_Local_MinMax takes
// them), read in the same pass over the samples as the bins.
bool BuildDisplayTrace(const SpectrumSlot& slot, int graphWidth, TracePoints& out, Extremes* local = nullptr);

// `count` points (count >= 2, else nothing) in count/2 bins of equal m/z width from the lowest
// shown m/z upwards: x[2j], x[2j+1] the m/z of the bin's ends, y[2j], y[2j+1] its minimum and
// maximum. Returns 0.
int Selective_Mass_Display(const SpectrumSlot& slot, double* x, float* y, int count);
