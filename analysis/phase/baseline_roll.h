// Removal of the slow baseline roll that a small error in the delay leaves under an absorption
// spectrum: local minima that lie low (the baseline between lines) are taken as anchors, the
// baseline is joined between them and smoothed, and subtracted.
#pragma once

#include "analysis/data/sample_array.h"

#include <cstddef>
#include <vector>

// Baseline values, one for each point of the spectrum; large ones reuse the sample arrays' memory.
using BaselineArray = std::vector<double, SampleAllocator<double>>;

// Anchors b_k = A_k for k = 1 .. n-2 where A_{k-1} > A_k < A_{k+1}, A_k < limit and
// |trunc(A_{k+1} / A_{k-1})| <= 1; every other b_k 0. A zero A_{k-1} makes the quotient's test
// fail (no non-finite value is formed).
BaselineArray BaselineAnchors(const float* a, std::size_t n, double limit);

// Joins each anchor to the next by a straight line; values before the first and after the
// last anchor stay as they are (0).
void InterpolateAnchors(BaselineArray& b);

// In place, in order: b_{i+10} := mean of b_i .. b_{i+20} for i = 0 .. n-21, each new value
// used by the windows that follow. Nothing for fewer than 21 values.
void RunningMean21(BaselineArray& b);

// Absorption values not yet turned to the chosen constant: points [first, last) of the spectrum
// hold the absorption a0 under the model alone, and d[k - first] the dispersion d0 of point k;
// the absorption of the constant is cos x a0 - sin x d0, in doubles, rounded once to a float.
struct PendingRotation {
    const float* d = nullptr;
    std::size_t first = 0, last = 0;
    double cos = 1, sin = 0;
};

// The absorption path's correction: anchors below 1.0, joined when `rollCorrect`, smoothed,
// then A_k := max(-150000, A_k - b_k) for k = 1 .. n-2. With `pending`, its points are turned
// first, block by block in the pass that finds the anchors (sparing a pass over the spectrum).
void CorrectAbsorptionBaseline(float* a, std::size_t n, bool rollCorrect,
                               const PendingRotation* pending = nullptr);

// The complex-division path's correction: anchors below `limit`, joined when `rollCorrect`,
// then A_k := max(-0.1, A_k - b_k) for every k.
void CorrectDivisionBaseline(float* a, std::size_t n, double limit, bool rollCorrect);
