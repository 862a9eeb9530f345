// The sidelobes of a peak taken by a cluster. A line that has not decayed by the end of the
// transient, transformed without a window, is a sinc: past its first null (2^zeroFills points
// from the top) its sidelobes rise again, the k-th about 1/(pi(k + 1/2)) of the top, with the
// noise on them, well above the threshold beside a tall peak. A window's sidelobes are far
// lower, a decaying line's tails fall under the same envelope. Such a sidelobe is no peak of
// its own and starts no cluster. Qt-free.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Holds (sets to 1 in `held`) the points on either side of the peak whose top is `top` and
// whose main lobe is [l, r] that lie under the sidelobe envelope of a truncated line of that
// top and main-lobe width, raised by the noise: top × 0.79 h / d + the noise's mean and 3
// deviations at d points from the top, h being the peak's half width at half height measured from the points
// (a sinc's first null lies 1.66 h from its top, and its sidelobe tops touch top × 0.53 h / d;
// half as much again covers the noise and the sidelobes of neighbouring lines adding to them).
// Only points within `reachMz` of the top are held: callers pass half the isotope spacing of
// the cluster's charge, so a neighbouring isotope peak is never held, however weak. Nothing is
// held about a peak that shows neither a truncated line's null and first sidelobe nor, where
// the null falls between the points (one zero fill or none), its heavy tail.
void HoldSidelobes(std::span<const double> x, std::span<const float> y, int top, int l, int r, double reachMz,
                   double noiseMean, double noiseSd, std::vector<std::uint8_t>& held);
