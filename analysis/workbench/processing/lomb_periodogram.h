// The Lomb normalized periodogram of unevenly sampled data (Lomb and Scargle, fast form with
// trigonometric recurrences), and its use on a transient whose zero samples are gaps. Qt-free.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <functional>
#include <string>
#include <vector>

// Mean and corrected two-pass variance of n values; the variance is 0 for fewer than two.
void avevar(const double* data, int n, double& ave, double& var);

// Periodogram of the n points (x, y) at nout = trunc(0.5 * ofac * hifac * n) frequencies from
// 1/(span * ofac) upward in steps of the same size, into px and py (np values each). jmax is
// the index of the largest value (the last of equal maxima) and prob its significance.
// Returns 0, or -1 (nothing computed) when np < nout. `pumpEvents` runs once per frequency.
int period(const double* x, const double* y, int n, double ofac, double hifac, double* px, double* py, int np,
           int& nout, int& jmax, double& prob, const std::function<void()>& pumpEvents = {});

// The measurements of a transient with gaps: the indices and values of its non-zero samples,
// the mean index step between them (truncated) and the number of periodogram frequencies.
struct UnevenSamples {
    std::vector<double> x, y;
    int meanStep = 0; // last non-zero index / number of non-zero samples
    int nout = 0;     // trunc(8 * meanStep * count * 0.5)
};

// Collects the measurements. False with `reason` set when the periodogram would hold no
// points: no non-zero sample, fewer than two, or no gap between them.
bool CollectUnevenSamples(const SpectrumRecord& record, UnevenSamples& out, std::string& reason);

// Replaces the record's samples by the square-rooted periodogram `py` (nout values), highest
// frequency first, with explicit m/z values of the new point positions; domain 2.
void StorePeriodogram(SpectrumRecord& record, const std::vector<double>& py);
