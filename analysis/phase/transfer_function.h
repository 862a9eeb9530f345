// The transfer-function transform: the frequency response of a network from a stimulus
// transient and its response transient, H(f) = FFT(response) / FFT(stimulus), kept as its
// magnitude and phase over the non-redundant half of the spectrum.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <cstddef>
#include <vector>

struct TransferFunctionResult {
    std::vector<double> magnitude; // |H_k|, k < n/2
    std::vector<double> phase;     // arg H_k in radians, -pi .. pi
    double df = 0;                 // Hz per point, 1 / (n dt)
};

// The transfer function of n samples of each transient sampled every dt seconds, bins
// 0 .. n/2 - 1. A bin where the stimulus has no energy has no defined response: it gets
// magnitude 0 and phase 0. Empty result for n < 2 or dt not above 0.
TransferFunctionResult TransferFunction(const float* stimulus, const float* response, std::size_t n,
                                        double dt);

// The records' first n samples (response in A, stimulus in B) become the n/2 magnitudes of the
// transfer function in A and its n/2 phases in B; both point counts become n/2. Returns 0, or
// -1 with both records unchanged when either holds fewer than n samples, n < 2 or dt is not
// above 0.
int TryNIAA(SpectrumRecord& response, SpectrumRecord& stimulus, std::size_t n, double dt);
