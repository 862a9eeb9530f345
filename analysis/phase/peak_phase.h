// Empirical phase of single lines: at a line's frequency, the zero-order angle that makes the
// absorption line tallest. Three points around the line are rotated by each trial angle, a
// parabola through them gives the apex height, and the tallest apex wins. Used per line of a
// peak list, and to refine the search range around the best angle.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// theta_i = initial + i x step, i < steps.
std::vector<double> TrialAngles(double initial, double step, int steps);

// The height of the apex of the parabola through (-1, ym), (0, y0), (1, yp) when it opens
// downward with its vertex in [-1, 1]; 0 otherwise.
double ParabolaApex(double ym, double y0, double yp);

struct PeakPhaseResult {
    std::size_t centre = 0;
    double best_angle = 0; // 0 when no trial scores above 0
    double best_score = 0;
    std::vector<double> scores; // one per trial angle
};

// Scores every trial at the point nearest f / hzppt; the earliest of equal best scores wins.
// Nothing (nullopt) when that point lacks a neighbour on either side inside [0, count).
std::optional<PeakPhaseResult> OptimisePeakPhase(const float* re, const float* im, std::size_t count,
                                                 double hzppt, double frequency,
                                                 const std::vector<double>& angles);

// The line under a point: from `point` uphill on the magnitude sqrt(re^2 + im^2) to the first
// local maximum (`point` itself when it is one); the result lies in [0, count).
std::size_t PeakPointNear(const float* re, const float* im, std::size_t count, std::size_t point);

// The line the single-line search is preset to, inside the window [start, end) over which its
// angle is applied: the peak nearest `cursor` (a point of the spectrum) found within the window
// when the cursor lies inside it, else the window's tallest line (the largest re^2 + im^2 among
// the points above both neighbours, the neighbours inside the window too). Nothing when the
// window holds no line. `end` must not exceed the spectrum's point count.
std::optional<std::size_t> PresetLinePoint(const float* re, const float* im, std::size_t start,
                                           std::size_t end, double cursor);

// The refined range: best -+ |final - initial| / 20 (a tenth of the old width around the best),
// in degrees.
struct AngleRange {
    double initial_deg = 0, final_deg = 0;
};
AngleRange RefinedRange(double initialRad, double finalRad, double bestRad);

// Angles of several lines, in the order of their frequencies, made continuous: each angle is
// moved by whole turns to lie within half a turn of the one before. Returns the pairs sorted by
// frequency.
struct AngleCurve {
    std::vector<double> frequencies, angles;
};
AngleCurve UnwrapAngles(const std::vector<double>& angles, const std::vector<double>& frequencies);

// Least-squares line angle = zero + first x f through the points; nullopt for fewer than two
// distinct frequencies.
struct PhaseLine {
    double zero = 0, first = 0;
};
std::optional<PhaseLine> FitPhaseLine(const AngleCurve& curve);
