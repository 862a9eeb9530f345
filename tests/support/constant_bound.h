// The Cramér-Rao bound of the zero-order constant of a chirp-excited transient: the least
// standard deviation any unbiased reading of the constant can have, given the noise.
//
// Each line is the damped cosine A exp(-t / T) cos(2 pi f t - psi(f) - C) sampled at twice the
// bandwidth, psi the chirp model's phase at the line's frequency and C the constant common to
// all lines. The Fisher information of the samples in C and in each line's amplitude, frequency
// and decay rate (the nuisance parameters, unknown to a run that must find the lines; the
// frequency's derivative includes the model phase's own slope psi'(f)) is summed over the
// samples; the bound is the square root of C's entry of its inverse, at the white noise's
// standard deviation. Told every line's frequency and decay (only the amplitudes unknown), the
// same bound is a floor no run that must find the lines reaches.
#pragma once

#include <cstddef>
#include <vector>

namespace testsupport {

struct BoundLine {
    double frequency = 0;   // Hz
    double amplitude = 0;   // of the samples
    double decay_time = 0;  // s; 0 undecayed
    double start_phase = 0; // psi(f) + C, rad
    double model_slope = 0; // psi'(f), rad / Hz
};

struct BoundInput {
    std::vector<BoundLine> lines;
    double bandwidth = 0;    // Hz (sampling at twice this)
    std::size_t samples = 0; // of the record
    double noise_sd = 0;     // of the white noise on each sample
};

// The bound in degrees; `told` keeps the frequencies and decays known.
double ConstantBoundDegrees(const BoundInput& in, bool told = false);

} // namespace testsupport
