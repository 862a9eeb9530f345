// Magnitude spectra of decaying transients as the processing chain makes them (a Hann window or
// none, one zero fill, the real transform), for the tests of tools that read a displayed spectrum:
// the lines keep the shape a transform gives them (tails, truncation ripples, a base many points
// wide) and the noise is white noise of the transient, transformed with it.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/tools/averagine/averagine_generator.h"

#include <vector>

struct TransformSpec {
    int samples = 1 << 21;     // transient points
    double bandwidth = 250000; // Hz; the transient is sampled at twice this rate
    double A = 1e8;            // m/z = A / f
    double decay = 0.6;        // s
    double noise = 0.01;       // standard deviation of the white noise of each sample
    bool hann = true;          // false: no window
    int zeroFills = 1;
    unsigned seed = 3;
    int reachBins = 2000; // each line is worked out over this many transform bins either side
};

struct TransientLine {
    double mz = 0;
    double amplitude = 0; // of the cosine at the start of the transient
};

// A mass-domain record (standard law, direct detection) of the magnitude spectrum, scaled by
// 1e6 / transform size as the chain scales it. Each line is the exact windowed, zero-filled
// transform of its decaying cosine near its frequency.
SpectrumRecord MakeTransformSpectrum(const TransformSpec& spec, const std::vector<TransientLine>& lines);

// The lines of a protein of that composition at charges firstCharge to lastCharge: each isotope
// of its exact pattern at natural abundance 1.00235 Da apart (those under 1 % of the tallest
// left out), the tallest of a state `top`, a bell over the charges with 0.3 x top at its ends.
std::vector<TransientLine> ProteinLines(const AveragineComposition& atoms, int firstCharge, int lastCharge,
                                        double top);

// The first and last point of the record whose m/z lies within [lowMz, highMz], as a plot's
// shown range.
std::pair<double, double> ShownRange(const SpectrumRecord& record, double lowMz, double highMz);
