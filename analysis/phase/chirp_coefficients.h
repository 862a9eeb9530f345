// The coefficients of the chirp model phi(f) = A (f - f_fin)^2 - B f + C from the excitation
// conditions typed into the manual panels, and the phase array the Phase Manual panel stores.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ChirpCoefficients {
    double sweep_hz_per_us = 0; // SWEEP
    double extime_ms = 0;       // EXTIME
    double a = 0, b = 0, c = 0; // ACALC, BCALC, CCALC
};

// "Use Sweep": frequencies in kHz, sweep in Hz/us, delay in ms, bandwidth in kHz. EXTIME =
// (f_f - f_i) / S x 1000 ms; A = pi / S; B = 2 pi (tau - e / B_w); C = -77 degrees. Nullopt for a
// sweep rate of 0 or a bandwidth of 0 with the delay-F switch on.
std::optional<ChirpCoefficients> CoefficientsFromSweep(double initKHz, double finalKHz, double sweep,
                                                       double delayMs, bool delayF, double bandwidthKHz);
// "Use Ex Time": the excitation time (ms) is the input; S = (f_f - f_i) / t. Nullopt for a time
// of 0.
std::optional<ChirpCoefficients> CoefficientsFromExciteTime(double initKHz, double finalKHz, double extimeMs,
                                                            double delayMs, bool delayF, double bandwidthKHz);
// The Phase Manual panel's "Calculate": mode 0 derives the sweep from EXTIME, other modes EXTIME
// from the sweep (R = |f_i - f_f|); A = pi / (S 1e6), B = 2 pi DELAY / 1000, C = 0.
std::optional<ChirpCoefficients> PhaseManualCalculate(double initKHz, double finalKHz, double sweep,
                                                      double extimeMs, double delayMs, int mode);

// The Phase Manual panel's phase array: N zeros, then for i = floor(f_i / d) .. ceil(f_f / d) - 1
// (d = bandwidth / N) phase[i] = pi / S / 1e6 (i d - f_f)^2 - 2 pi (tau - t) i d. Empty for N 0.
std::vector<double> PhaseManualArray(std::size_t n, double bandwidth, double initialHz, double finalHz,
                                     double sweep, double delayS, double delayFTime);

// The Thermo instrument-method keys: a line of at most three characters is joined to the line
// before; the first key found on a line sets its value.
struct ThermoPhaseParameters {
    std::optional<double> delay, initfreq, finalfreq, extime;
};
ThermoPhaseParameters ReadThermoPhaseParameters(const std::vector<std::string>& lines);
