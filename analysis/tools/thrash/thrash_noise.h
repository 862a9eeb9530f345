// The run's local noise estimate (from the distribution of intensities around the current
// window, re-estimated every 20 m/z) and the subtraction of an accepted cluster from the
// working copy, so that overlapping clusters can be found next.
#pragma once

#include "analysis/tools/thrash/averagine.h"

#include <vector>

// Noise state kept by a run.
struct ThrashNoiseState {
    double noise = 0;
    double noiseWidth = 0; // spread: a signal-to-noise value is (value - noise) / (2 noiseWidth)
    double nextMz = 0;     // m/z at which the next estimate is due (0 before the first)
    bool estimated = false;
};

// Estimates at `mz` when it is due, else returns the previous noise unchanged. The range is
// mz - 10 to mz + 40 clipped to the data; median and standard deviation (sample form, n - 1)
// come from `working` (when given) or the samples, the cumulative histogram counts the
// samples. An empty range keeps the previous estimate. `recomputed` tells whether an estimate
// was made.
double CalculateThrashNoise(double mz, ThrashNoiseState& state, const SpectrumRecord& record,
                            const float* samples, const float* working, int count, bool& recomputed);

// Removes the cluster held in `pairs` (pair k = (m/z, theoretical height + noise)) from the
// working values, each isotope by the measured peak shape scaled to its theoretical height;
// n is the number of theoretical points of the ion at monoMz. Returns how many working values
// it changed; `touched` (when given) receives the first and last point it changed.
struct PointSpan {
    long long first = -1, last = -1;
};
int SubtractMatchedPeaks(std::vector<float>& working, const ClusterSignal& signal, double monoMz, int charge,
                         const ThrashTheoryPairs& pairs, int n, double noise, double peakLevel,
                         double noiseWidth, PointSpan* touched = nullptr);

// Sets every value below noise x factor (single precision) to 0.
void ProfileThrashData(double noise, double factor, float* data, int count);
