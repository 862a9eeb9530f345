// A complex spectrum whose absorption under the seekers' chirp model at a known sweep rate,
// delay and constant is a set of positive Lorentzian lines (with an optional oscillating floor).
#pragma once

#include <cstddef>
#include <vector>

namespace testsupport {

struct ChirpSpectrum {
    std::vector<float> re, im;
    double bandwidth = 100000;
};

ChirpSpectrum chirpSpectrum(std::size_t count, double sweep, double delay, double constantDeg, double finalF,
                            double initialF, int extra = 0, double floor = 0);

} // namespace testsupport
