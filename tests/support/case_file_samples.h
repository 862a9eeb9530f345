// The samples of the shared phasing case files, by their rule: a sum of damped cosines
// amp cos(2 pi f t / (2B) - phi) exp(-t / (2B T2)) plus noise_amp g / 65536, g the sum of four
// successive outputs (the top 16 bits) of a 64-bit linear congruential generator less their mean,
// quantised to 1 / quant. The generator's sum has the standard deviation 65536 / sqrt(3).
#pragma once

#include "support/constant_bound.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct CaseLine {
    double f, amp, phi; // Hz, amplitude, start phase (rad, the model's phase and the constant)
    double T2 = 100;    // decay time, s
};

struct CaseLayout {
    std::string name;
    int log2Points = 13;
    std::vector<CaseLine> lines;
    double noiseAmp = 0, quant = 4096;
    std::uint64_t seed = 0;
    int apod = 0;           // the case's PHASE panel window
    double injected = 0;    // constant, degrees
    double bound = 0;       // its stated Cramér-Rao bound, degrees
    long long checksum = 0; // sum of quant x the samples of its seed
    // The upward sweep that excited it and the run's zero fills.
    double lowFreq = 100000, highFreq = 300000, sweepRate = 1000, delay = 3e-4;
    int fills = 0;
};

// The four layouts of the phasing-in-noise cases (pairs one point apart, S/N 10 and 30, 2^13
// to 2^21 samples, with and without Hanning), and the five weak lines of the weak-lines case.
// Each is excited by an upward sweep 100-300 kHz at 1000 Hz/us, 0.3 ms before detection at
// 500 kHz bandwidth, unless the layout says otherwise.
const std::vector<CaseLayout>& NoiseCaseLayouts();
CaseLayout WeakLinesLayout();
// The three layouts of the phasing-round6 cases: five lines decayed to nothing 1-10 points inside
// the ends of a sweep 150 kHz to 200 Hz under the Nyquist frequency (2^17, Hanning, two zero
// fills), five single lines whose T2 is a hundredth of the record (the same run), and three lines
// on consecutive points under Hanning at 2^13.
const std::vector<CaseLayout>& DecayAndEdgeCaseLayouts();

// The layout's samples at 2^log2Points samples with `noiseAmp` and `seed`; `checksum` receives
// the sum of quant x the samples when given.
std::vector<double> CaseSamples(const CaseLayout& c, int log2Points, double noiseAmp, std::uint64_t seed,
                                double* checksum = nullptr);

// The bound's input for the layout's record, its noise's standard deviation noiseAmp / sqrt(3).
BoundInput CaseBoundInput(const CaseLayout& c);

} // namespace testsupport
