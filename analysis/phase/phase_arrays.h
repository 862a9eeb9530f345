// Per-point phase arrays over a window of spectrum points [s, e): element k stands for point
// s + k at frequency (s + k) x spacing. Two builders: the closed chirp model, and the
// integrated first-order delay, the phase as 2 pi times the running integral over frequency of
// the time between the excitation of each frequency and detection, taken outward from a split
// point.
#pragma once

#include <optional>
#include <string>

// The analytic model with the sweep rate's sign forced to the sweep's direction:
// out[i - s] = pi (f - f_fin)^2 / S / 1e6 - 2 pi f (tau - extra / B) + C, f = i x spacing.
// Nothing is written for e <= s.
void CalculateFirstOrderDelayAlt6(double bandwidth, double spacing, int s, int e, double* out,
                                  double sweepRate, double totalDelay, double finalFrequency,
                                  double initialFrequency, int constant, int extra,
                                  std::string* consoleLine = nullptr);
// The same with bandwidth and point count (spacing bandwidth / count) of the phased record.
void CalculateFirstOrderDelayAlt5(double bandwidth, int pointCount, int s, int e, double* out,
                                  double sweepRate, double totalDelay, double finalFrequency,
                                  double initialFrequency, int constant, int extra);

// The sweep rate with its sign forced: negative for a downward sweep, positive for an upward
// one, unchanged when the two frequencies are equal.
double ForcedSweepRate(double sweepRate, double finalFrequency, double initialFrequency);

// Conditions of the integrated builder.
struct DelayIntegral {
    double spacing = 0;           // Hz per point
    double sweep_rate = 0;        // Hz/us, as stored (positive for either direction)
    double total_delay = 0;       // s
    double final_frequency = 0;   // Hz
    double initial_frequency = 0; // Hz
    double shift = 0;             // s taken off every delay
    bool adaptive = true;         // each point's own frequency; false: the split frequency
};

// Delay between the excitation of f and detection: (f_fin - f) / S x 1e-6 + tau - shift, the
// first term (f - f_fin) for a downward sweep (f_init > f_fin).
double ExcitationDelay(const DelayIntegral& c, double f);

// Fills values[0 .. e - s) with the integrated phase split at the absolute point p and returns
// the split point's value -2 pi x spacing x ExcitationDelay(splitFrequency). Refused (nullopt,
// nothing written) unless s <= p < e.
std::optional<double> IntegratedFirstOrderPhase(const DelayIntegral& c, int s, int e, int p,
                                                double splitFrequency, double* values);

// The builder with all conditions passed in: always adaptive, no shift, the split point p.
std::optional<double> CalculateFirstOrderDelayAlt3(double bandwidth, int pointCount, double testFrequency,
                                                   int s, int e, double* values, double sweepRate,
                                                   double totalDelay, double finalFrequency,
                                                   double initialFrequency, int p);
