// The flattening of the baseline under an absorption spectrum after the optimised phase is
// applied: low local minima are anchors, joined by straight lines, smoothed over 21 points and
// subtracted, with a floor for what stays below.
#pragma once

#include <cstddef>

// Over the points lo .. hi (clamped so that lo - 1 and hi + 1 lie in the data): anchors are points
// below both neighbours and below L (0.035 for a spacing below 0.5 Hz, else 1.0); anchors with
// |b| >= 0.001 are joined linearly; with 21 points or more the baseline is smoothed in place
// (c = 10 .. n - 11, each the mean of the 21 around it, the left ones already smoothed); then
// subtracted, and values below -0.15 (spacing below 0.5 Hz) or -1 are raised to that floor.
// Nothing is done for an empty window.
void FlattenAppliedBaseline(float* data, std::size_t count, long long lo, long long hi, double spacing);
