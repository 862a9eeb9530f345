// A complex spectrum whose absorption under the seekers' chirp model at a known sweep rate,
// delay and constant is a set of positive Lorentzian lines (with an optional oscillating floor).
#pragma once

#include "analysis/phase/phase_seek_grid.h"

#include <cstddef>
#include <vector>

namespace testsupport {

struct ChirpSpectrum {
    std::vector<float> re, im;
    double bandwidth = 100000;
};

ChirpSpectrum chirpSpectrum(std::size_t count, double sweep, double delay, double constantDeg, double finalF,
                            double initialF, int extra = 0, double floor = 0);

// A seek grid from 1 Hz/us and 0.01 ms below a chirp spectrum's true sweep rate and delay to as
// far above in two steps (three values each), scored over the 20 points at the centre.
PhaseSeekSettings gridAround(std::size_t count, double sweep, double delayMs);

} // namespace testsupport
