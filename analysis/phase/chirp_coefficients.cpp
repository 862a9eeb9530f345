/*
 * Turns the excitation conditions typed into the manual panels into chirp coefficients, builds the
 * Phase Manual phase array and reads the Thermo method keys. Each coefficient function first
 * converts kHz to Hz and ms to s. It returns nullopt before any division by a zero or non-finite
 * value. The sweep and excitation-time paths share one model for A, B and C.
 */
#include "analysis/phase/chirp_coefficients.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// sHz is in Hz per second. With delayF, one sample period 1 / bwHz comes off the delay in seconds.
// C is -77 degrees in radians.
ChirpCoefficients model(double sHz, double delayMs, bool delayF, double bwHz) {
    ChirpCoefficients c;
    c.a = kPi / sHz;
    c.b = 2 * kPi * (delayMs / 1000 - (delayF ? 1 / bwHz : 0.0));
    c.c = -77 * kPi / 180;
    return c;
}

// NaN and infinities fail as well as zero.
bool nonZero(double v) {
    return std::isfinite(v) && v != 0;
}

} // namespace

std::optional<ChirpCoefficients> CoefficientsFromSweep(double initKHz, double finalKHz, double sweep,
                                                       double delayMs, bool delayF, double bandwidthKHz) {
    // Example: 150 Hz/us gives 1.5e8 Hz/s, so a sweep from 100 to 1000 kHz takes 900000 / 1.5e8 x
    // 1000 = 6 ms. A downward sweep gives a negative time.
    const double s = sweep * 1e6;
    if (!nonZero(s) || (delayF && !nonZero(bandwidthKHz)))
        return std::nullopt;
    ChirpCoefficients c = model(s, delayMs, delayF, bandwidthKHz * 1000);
    c.sweep_hz_per_us = sweep;
    c.extime_ms = (finalKHz * 1000 - initKHz * 1000) / s * 1000;
    return c;
}

std::optional<ChirpCoefficients> CoefficientsFromExciteTime(double initKHz, double finalKHz, double extimeMs,
                                                            double delayMs, bool delayF,
                                                            double bandwidthKHz) {
    const double t = extimeMs / 1000;
    if (!nonZero(t) || (delayF && !nonZero(bandwidthKHz)))
        return std::nullopt;
    // Equal frequencies give a zero rate, which is refused below.
    const double s = (finalKHz * 1000 - initKHz * 1000) / t;
    if (!nonZero(s))
        return std::nullopt;
    ChirpCoefficients c = model(s, delayMs, delayF, bandwidthKHz * 1000);
    c.sweep_hz_per_us = s / 1e6;
    c.extime_ms = extimeMs;
    return c;
}

std::optional<ChirpCoefficients> PhaseManualCalculate(double initKHz, double finalKHz, double sweep,
                                                      double extimeMs, double delayMs, int mode) {
    // The span is unsigned, so the derived sweep or time is positive in either direction. Example:
    // 900000 Hz at 150 Hz/us gives 6000 us, or 6 ms.
    const double r = std::fabs(initKHz * 1000 - finalKHz * 1000);
    ChirpCoefficients c;
    c.sweep_hz_per_us = sweep;
    c.extime_ms = extimeMs;
    if (mode != 0) {
        if (!nonZero(sweep))
            return std::nullopt;
        c.extime_ms = r / sweep / 1000;
    } else {
        if (!nonZero(extimeMs))
            return std::nullopt;
        c.sweep_hz_per_us = r / extimeMs / 1000;
    }
    if (!nonZero(c.sweep_hz_per_us))
        return std::nullopt;
    c.a = kPi / (c.sweep_hz_per_us * 1e6);
    c.b = 2 * kPi * delayMs / 1000;
    c.c = 0;
    return c;
}

std::vector<double> PhaseManualArray(std::size_t n, double bandwidth, double initialHz, double finalHz,
                                     double sweep, double delayS, double delayFTime) {
    std::vector<double> phase(n, 0.0);
    if (n == 0 || !nonZero(sweep) || !(bandwidth > 0))
        return phase;
    // Example: N 1000 over 1e6 Hz gives d = 1000 Hz, and 100 to 900 kHz fills indices 100 to 899.
    // Both bounds are clamped to [0, N], and f_i above f_f fills nothing.
    const double d = bandwidth / static_cast<double>(n);
    const double o = std::max(0.0, std::floor(initialHz / d));
    const double r = std::min(static_cast<double>(n), std::ceil(finalHz / d));
    for (double i = o; i < r; ++i) {
        const double f = i * d, x = f - finalHz;
        phase[static_cast<std::size_t>(i)] = kPi / sweep / 1e6 * x * x - 2 * kPi * (delayS - delayFTime) * f;
    }
    return phase;
}

ThermoPhaseParameters ReadThermoPhaseParameters(const std::vector<std::string>& raw) {
    std::vector<std::string> lines;
    for (const std::string& l : raw) {
        // A short first line stays on its own, since there is nothing before it to join.
        if (!lines.empty() && l.size() <= 3)
            lines.back() += l;
        else
            lines.push_back(l);
    }
    ThermoPhaseParameters p;
    struct Key {
        const char* text;
        std::optional<double> ThermoPhaseParameters::*field;
    };
    const Key keys[] = {{"FTDDelay = ", &ThermoPhaseParameters::delay},
                        {"FTWFHIF = ", &ThermoPhaseParameters::initfreq},
                        {"FTWFLOF = ", &ThermoPhaseParameters::finalfreq},
                        {"ftexwflength[ftcmodemsr] = ", &ThermoPhaseParameters::extime}};
    // A line yields at most one value, for the first key in table order that it contains. A later
    // line with the same key overwrites that value, and strtod gives 0 where no number follows the
    // key.
    for (const std::string& l : lines)
        for (const Key& k : keys) {
            const auto at = l.find(k.text);
            if (at == std::string::npos)
                continue;
            p.*(k.field) = std::strtod(l.c_str() + at + std::string(k.text).size(), nullptr);
            break;
        }
    return p;
}
