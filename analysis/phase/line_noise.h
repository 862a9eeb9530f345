// The noise level of a spectrum whose lines may be broad.
//
// The median power of a band reads the noise where the lines stand apart; lines that decay within
// the record are broad, and a few of them fill a band with their flanks, so that the median reads
// the flanks and the level comes out near the lines' own heights. The flanks are smooth from one
// point of the record's own transform to the next, the noise is not: the second difference of the
// spectrum over those points, x(k - 1) - 2 x(k) + x(k + 1), keeps the noise and leaves little of
// the lines. Its median power is ln 2 times its mean, which is the noise's power times
// 6 - 8 r1 + 2 r2, r1 and r2 the correlations of the noise one and two points apart (nought
// without a window; the falling half of a Hann window correlates neighbours).
#pragma once

#include <cstddef>

// The root mean square magnitude of the noise at a point of the spectrum re / im (of a transform
// of the record's own `samples` followed by zeros up to twice its n points, a half Hann window
// over them when `halfHann`), read over the points [from, to) of the record's own transform.
// 0 over fewer than 8 such points.
double SecondDifferenceNoise(const float* re, const float* im, std::size_t n, std::size_t samples,
                             bool halfHann, std::size_t from, std::size_t to);
