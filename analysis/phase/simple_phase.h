// Two compact phasings outside the PHASE panel's run: a self-contained absorption phasing of one
// transient with fixed choices, and the zero-order search of one window of a phased spectrum
// under a per-point phase. And the hook the Phase Manual panel calls after it builds its phase
// array, which does nothing.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <cstddef>
#include <string>
#include <vector>

struct SimplePhaseResult {
    int status = 0;      // 0 done; -1 refused (record unchanged)
    std::string message; // why it was refused
    int best_degrees = 0;
    std::vector<std::string> console; // the scan's "m = %i\n" lines
};

// The transient of `record` (domain 0) becomes its absorption spectrum: truncation, mean removal,
// a half cosine window, zero fill, the real FFT, the chirp phase of the record's phase block
// (initial and final frequency, sweep rate, total delay) with the 1 / bandwidth delay-F time, a
// one-degree scan of the constant scored as the sum of A^2 over A > 0.05 M over the excited band,
// and clipping of shallow minima. Refused for a record that is not a transient, has too few
// samples or lacks a usable chirp (a sweep rate of 0 or unset frequencies).
SimplePhaseResult simple_phase(SpectrumRecord& record);

// SingletPhaseData over [start, end) of re / im under phi (indexed by absolute point): the three-
// pass search (search) or the full scan of -180 .. 179 degrees; `fast` scores
// v = re sin C + im cos C without phi. The score sums squares of the values above threshold over
// the window's elements 1 .. n - 1. `out` (n values) holds the absorption of the last angle in the
// normal form. Returns 0; the best angle (degrees, 0 when none scores above 0) goes to
// *bestDegrees when given.
int SingletPhaseData(const float* re, const float* im, const double* phi, double* out, int start, int end,
                     bool search, bool fast, double threshold, int* bestDegrees = nullptr,
                     double* bestScore = nullptr);

// The Phase Manual panel's hook after it has built the phase array: no effect.
int ThreadedPhase();
