/*
 * Builds a synthetic complex spectrum whose phase follows a chirp model with a known sweep, delay
 * and constant, together with a phase-seek grid that brackets those true values. Five Lorentzian
 * lines give the absorption and dispersion, and the pair is rotated by the model phase.
 */
#include "support/chirp_spectrum.h"

#include <cmath>
#include <numbers>

namespace testsupport {

ChirpSpectrum chirpSpectrum(std::size_t count, double sweep, double delay, double constantDeg, double finalF,
                            double initialF, int extra, double floor) {
    constexpr double kPi = std::numbers::pi;
    ChirpSpectrum s;
    s.re.resize(count);
    s.im.resize(count);
    // Bin width. With the default 100000 Hz bandwidth and 1024 points, one bin is about 97.66 Hz.
    const double hz = s.bandwidth / static_cast<double>(count);
    // The sweep's size comes from `sweep` and its sign from the direction. It is negative when
    // finalF is below initialF.
    const double S = (finalF > initialF ? 1 : -1) * std::fabs(sweep);
    const double lines[] = {0.31, 0.42, 0.55, 0.61, 0.77};
    for (std::size_t k = 0; k < count; ++k) {
        const double f = k * hz;
        double a = 0, d = 0;
        for (double l : lines) {
            // Each line is 3 bins wide at half height. The absorption peaks at 1000 where x = 0,
            // and the dispersion is 1000x / (1 + x²).
            const double x = (f - l * s.bandwidth) / (3 * hz);
            a += 1000 / (1 + x * x);
            d += 1000 * x / (1 + x * x);
        }
        a += floor * std::sin(0.37 * double(k));
        // A quadratic chirp term around finalF, a linear delay term shortened by `extra` sample
        // intervals of 1/bandwidth, and the constant in radians.
        const double phi = kPi * (f - finalF) * (f - finalF) / S / 1e6 -
                           2 * kPi * f * (delay - extra / s.bandwidth) + constantDeg * kPi / 180;
        // This rotates (a, d) by −phi, so a rotation by +phi brings back a as the real part.
        s.re[k] = static_cast<float>(a * std::cos(phi) + d * std::sin(phi));
        s.im[k] = static_cast<float>(d * std::cos(phi) - a * std::sin(phi));
    }
    return s;
}

PhaseSeekSettings gridAround(std::size_t count, double sweep, double delayMs) {
    PhaseSeekSettings g;
    g.sweep_low = sweep - 1;
    g.sweep_high = sweep + 1;
    g.sweep_pts = 2;
    g.delay_low_ms = delayMs - 0.01;
    g.delay_high_ms = delayMs + 0.01;
    g.delay_pts = 2;
    g.final_frequency = 90000;
    g.initial_frequency = 20000;
    g.centre = static_cast<long long>(count / 2);
    // lower and upper both lie 10 points below the centre. For count 1024 the centre is 512 and
    // both are 502.
    g.lower = g.upper = static_cast<long long>(count / 2 - 10);
    g.fit = 0.05;
    return g;
}

} // namespace testsupport
