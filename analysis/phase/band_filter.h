// The baseline filter of the phased spectra of an unattended job: over a window of points the
// absorption (real) and dispersion (imaginary) are transformed as one complex array, the band
// of bins that carries the slowly varying baseline is kept, transformed back and subtracted.
// Absorption plus i times dispersion is the spectrum of a causal transient, so its transform
// over the window is one-sided: the baseline roll sits in the bins next to the top end.
#pragma once

#include <cstddef>

// The bins zeroed before the back-transform, [first, end).
struct FilterBand {
    std::size_t first = 0, end = 0;
};
// Of a window of n points with `cut` kept bins (lowered to n): [cut, n), or [0, n - cut) with
// `flip`.
FilterBand ZeroedBand(std::size_t n, std::size_t cut, bool flip);

// Over points [start, end) of the two arrays: FFT of n = end - start complex points, the band
// of ZeroedBand zeroed, the normalised inverse subtracted from the window. `dispersion` may be
// null (the imaginary part is then taken as 0 and nothing is written to it). Nothing is done
// for an empty window. Returns the band zeroed.
FilterBand FilterBandBaseline(float* absorption, float* dispersion, std::size_t start, std::size_t end,
                              std::size_t cut, bool flip);
