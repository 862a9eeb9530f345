// Noise estimation for the peak search: the noise level is the intensity at which the
// cumulative intensity distribution of a window rises fastest, the noise width how wide that
// rise is. Qt-free.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <optional>
#include <span>

struct NoiseEstimate {
    double level = 0; // intensity units
    double width = 0; // intensity units
};

// Centred moving average of n values in place with half window floor(width/2); the ends use
// as many neighbours as they have on both sides. Every average uses the unsmoothed input.
double* QZX_smooth(double* values, int n, int width);

// The estimate over the given samples; `halfWidthMz` scales the level step (sigma / half
// width). No estimate for an empty window.
std::optional<NoiseEstimate> EstimateNoise(std::span<const float> samples, double halfWidthMz);

// The data-point range [first, last] of the noise window centred on `centreMz` with full width
// `windowMz`, ordered for every detect mode and clamped to the data; empty (nullopt) when the
// window lies outside the data.
std::optional<std::pair<int, int>> NoiseWindowPoints(const SpectrumRecord& record, double centreMz,
                                                     double windowMz);

// The noise estimate of a window of the record's samples (`data`), centred on `centreMz` with
// full width `windowMz` in m/z. No estimate when the window holds no sample.
std::optional<NoiseEstimate> CalculateNoise(const SpectrumRecord& record, double centreMz, double windowMz);
