/*
 * Builds per-point phase arrays for a window of spectrum points. Alt6 and Alt5 evaluate the closed
 * quadratic chirp phase after ForcedSweepRate matches the rate's sign to the sweep direction.
 * IntegratedFirstOrderPhase sums ExcitationDelay outward from a split point p, and Alt3 fills a
 * DelayIntegral from loose arguments and calls it. Callers provide room for e - s values.
 */
#include "analysis/phase/phase_arrays.h"

#include <cmath>
#include <cstdio>
#include <numbers>

double ForcedSweepRate(double sweepRate, double finalFrequency, double initialFrequency) {
    // For example, a 2000 to 1000 Hz sweep with rate 5 gives -5; a matching sign or equal
    // frequencies pass unchanged.
    if ((initialFrequency > finalFrequency && sweepRate > 0) ||
        (finalFrequency > initialFrequency && sweepRate < 0))
        return -sweepRate;
    return sweepRate;
}

void CalculateFirstOrderDelayAlt6(double bandwidth, double spacing, int s, int e, double* out,
                                  double sweepRate, double totalDelay, double finalFrequency,
                                  double initialFrequency, int constant, int extra,
                                  std::string* consoleLine) {
    constexpr double pi = std::numbers::pi;
    const double S = ForcedSweepRate(sweepRate, finalFrequency, initialFrequency);
    if (consoleLine) {
        char line[400];
        std::snprintf(line, sizeof line,
                      "bandwidth = %f. finalfreq = %f, hzpppt = %f. sweep_rate = %f, total_delay = %f, "
                      "startpoint = %i, endpoint = %i,initC + %f\n",
                      bandwidth, finalFrequency, spacing, S, totalDelay, s, e, static_cast<double>(constant));
        *consoleLine = line;
    }
    // extra counts points, and extra / bandwidth is their time: extra = 1 at 1e6 Hz takes 1 us off
    // the total delay.
    const double delay = totalDelay - extra / bandwidth;
    for (int i = s; i < e; ++i) {
        const double f = i * spacing, x = f - finalFrequency;
        // Dividing by 1e6 turns the Hz/us rate into Hz/s; the quadratic term vanishes at the final
        // frequency.
        out[i - s] = pi * x * x / S / 1e6 - 2 * pi * f * delay + constant;
    }
}

void CalculateFirstOrderDelayAlt5(double bandwidth, int pointCount, int s, int e, double* out,
                                  double sweepRate, double totalDelay, double finalFrequency,
                                  double initialFrequency, int constant, int extra) {
    CalculateFirstOrderDelayAlt6(bandwidth, bandwidth / pointCount, s, e, out, sweepRate, totalDelay,
                                 finalFrequency, initialFrequency, constant, extra);
}

double ExcitationDelay(const DelayIntegral& c, double f) {
    // The sweep term stays nonnegative for f between the end frequencies in either direction, so a
    // positive stored rate gives a delay that grows away from the final frequency.
    const double sweep =
        c.initial_frequency > c.final_frequency ? f - c.final_frequency : c.final_frequency - f;
    return sweep / c.sweep_rate * 1e-6 + c.total_delay - c.shift;
}

std::optional<double> IntegratedFirstOrderPhase(const DelayIntegral& c, int s, int e, int p,
                                                double splitFrequency, double* values) {
    if (p < s || p >= e)
        return std::nullopt;
    const double twoPiDelta = 2 * std::numbers::pi * c.spacing;
    const double fp = p * c.spacing;
    const int r = p - s;
    double sum = 0;
    // Writes values[r - 1] down to values[0], so each value holds the running sum of delays from
    // its upper neighbour up to the split point.
    for (int k = r; k >= 1; --k) { // downward: each point takes its upper neighbour's frequency
        sum += ExcitationDelay(c, c.adaptive ? (s + k) * c.spacing : fp);
        values[k - 1] = twoPiDelta * sum;
    }
    sum = 0;
    // Fills values[r + 1] onward with negated running sums, so the integral changes sign across
    // the split.
    for (int i = p; i <= e - 2; ++i) { // upward: each point takes its lower neighbour's frequency
        sum -= ExcitationDelay(c, c.adaptive ? i * c.spacing : fp);
        values[i - s + 1] = twoPiDelta * sum;
    }
    // The loops never write index r, so the split point's value comes from splitFrequency alone,
    // not from a sum.
    values[r] = -twoPiDelta * ExcitationDelay(c, splitFrequency);
    return values[r];
}

std::optional<double> CalculateFirstOrderDelayAlt3(double bandwidth, int pointCount, double testFrequency,
                                                   int s, int e, double* values, double sweepRate,
                                                   double totalDelay, double finalFrequency,
                                                   double initialFrequency, int p) {
    DelayIntegral c;
    // For example, 1e6 Hz over 1000 points gives a spacing of 1000 Hz per point.
    c.spacing = bandwidth / pointCount;
    c.sweep_rate = sweepRate;
    c.total_delay = totalDelay;
    c.final_frequency = finalFrequency;
    c.initial_frequency = initialFrequency;
    c.shift = 0;
    c.adaptive = true;
    return IntegratedFirstOrderPhase(c, s, e, p, testFrequency, values);
}
