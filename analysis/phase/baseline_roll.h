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

// The absorption path's correction: anchors below 1.0, joined when `rollCorrect`, smoothed,
// then A_k := max(-150000, A_k - b_k) for k = 1 .. n-2.
void CorrectAbsorptionBaseline(float* a, std::size_t n, bool rollCorrect);

// The complex-division path's correction: anchors below `limit`, joined when `rollCorrect`,
// then A_k := max(-0.1, A_k - b_k) for every k.
void CorrectDivisionBaseline(float* a, std::size_t n, double limit, bool rollCorrect);
