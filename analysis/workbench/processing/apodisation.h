// Apodisation windows of the processing chain, applied over a processing window of n points.
// Every weight is computed in double and each product rounded once to float.
#pragma once

#include "analysis/workbench/processing/cosine_sweep.h"

#include <cstddef>

enum ApodizationKind {
    APODIZE_NONE = 0,
    APODIZE_QUARTER_SINE = 1, // sine ramps over the first and last quarter
    APODIZE_HAMMING = 2,
    APODIZE_HANNING = 3,
    APODIZE_HALF_HANNING = 4, // half windows over the whole transient
    APODIZE_HALF_HAMMING = 5,
};

// One window of n points. apply() writes out[j] = (in[j] - offset) * w(k0 + j) for j < count,
// where k0 + j is the index inside the window; the subtraction is in single precision (an
// offset of 0 leaves the samples as they are). Kinds other than 1 to 3 have weight 1.
class WindowShape {
public:
    WindowShape(int kind, std::size_t n);
    void apply(const float* in, float* out, std::size_t k0, std::size_t count, float offset) const;

private:
    int kind_;
    std::size_t n_;
    CosineSweep raised_; // cos(2 pi k / (n - 1)) of the raised-cosine windows
};

// The windows on n values in place (the chain applies them through WindowShape).
void QuarterSineWin(float* values, int n); // nothing for n < 4
void HammingWin(float* values, std::size_t n);
void HannWin(float* values, std::size_t n);
