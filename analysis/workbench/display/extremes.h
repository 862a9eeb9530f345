// Smallest and largest sample of a run of the data, the building block of the y ranges and of
// the min/max decimation of the plot windows.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

struct Extremes {
    float min = 0, max = 0;
};

// Extremes of v[0 .. count-1]; NaN samples are passed over. count 0 gives (0, 0).
Extremes RangeExtremes(const float* v, std::size_t count);

// Extremes of the bin between the fractional indices lo and hi, clamped to the data as every
// decimation does: a = (int)lo, b = (int)hi; the bin runs from min(a, b) (at least 0, N-2 when
// at or past the end) to max(a, b) (N-1 when at or past the end). An empty data set gives (0, 0).
Extremes ClampedBinExtremes(std::span<const float> data, double lo, double hi);

// A closed index range [first, last] inside the data.
// The sample at index i, clamped to the data (0 for no data): the value a plot column shows
// when it holds less than one sample.
float ClampedSampleAt(std::span<const float> data, long i);

struct IndexRange {
    long first = 0, last = 0;
};
// The range ClampedBinExtremes reads for the bin between lo and hi (data not empty).
IndexRange ClampedBin(std::size_t size, double lo, double hi);
// Extremes of every range (each inside the data) in one pass over the samples they cover:
// the ranges are cut at each other's ends and every piece is read once, so overlapping
// ranges (the bins of a trace and the whole shown range) cost one pass, not two.
std::vector<Extremes> RangesExtremes(std::span<const float> data, const std::vector<IndexRange>& ranges);
