// The grid search of the batch phase seeker: over sweep rate x delay, the chirp model's phase
// over a point window of the complex spectrum, with an optional search of the zero-order angle
// at every grid point, keeping the combination whose absorption scores highest (the sum of A^2
// over the window points with A above fit x the window's largest magnitude).
//
// The best score and the best angle belong to the whole grid: a grid point whose coarse angles
// do not beat an earlier grid point refines around the earlier best angle, and on equal scores
// the trial met first stays.
//
// Two forms give the same search:
// - Literal: every trial evaluates cos(phi + C) and sin(phi + C) at every point (the reference).
// - Rotation: per grid point the absorption A0 and dispersion D0 under the model alone are built
//   once; a trial is then A(C) = cos C x A0 - sin C x D0, two multiply-adds per point, and the
//   angles a pass will need are scored together in one sweep over the window.
// The rotation form runs on the worker pool or, for the single-threaded seeker, on the calling
// thread alone; both give the same bits (the sums run in a fixed block order).
#pragma once

#include "analysis/phase/chirp_model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct PhaseSeekSettings {
    double sweep_low = 0, sweep_high = 0; // Hz/us (either order)
    int sweep_pts = 1;                    // steps: sweep_pts + 1 sweep rates
    double delay_low_ms = 0, delay_high_ms = 0;
    int delay_pts = 1; // delay_pts + 1 delays
    // The window [centre - lower, centre + upper) of spectrum points.
    long long centre = 0, lower = 0, upper = 0;
    double final_frequency = 0, initial_frequency = 0; // Hz
    double fit = 0.05;                                 // threshold as a fraction of the largest magnitude
    int init_c = 0;        // added to the model as whole radians; the fixed trial takes it in degrees
    bool iterate_c = true; // search the zero-order angle at every grid point
    // The angle passes of the threaded seeker: each pass's angles fixed when it starts and taken
    // from the step row of `threads` (see ProcessorCountSteps), in place of the sequential
    // seeker's passes whose bounds follow the best angle.
    bool thread_steps = false;
    int threads = 1;
    int use_delay_f = 0; // extra point taken off the delay (1 / bandwidth)
    // Scoring regions: spectrum point ranges [first, last], both ends included. Empty: the
    // whole window is scored. Otherwise only the parts of the regions inside the window are
    // scored (overlaps once), and the threshold is fit x the largest magnitude over them.
    std::vector<std::pair<long long, long long>> regions;
};

// One grid point as it ended.
struct PhaseSeekPoint {
    int index = 0;          // grid points done, from 1
    double sweep = 0;       // Hz/us
    double delay_ms = 0;    // ms
    double score = 0;       // the last trial's score (the running "Current Score")
    double point_best = -1; // the best score of this grid point's trials
    int point_best_deg = 0; // its angle (degrees; the fixed trial's INIT_C without the search)
    bool improved = false;  // the grid point improved the optimum
};

struct PhaseSeekResult {
    double opt_sweep = 0;    // Hz/us
    double opt_delay_ms = 0; // ms
    double opt_cterm = 0;    // rad
    int opt_cterm_deg = 0;   // degrees (written by the angle search only)
    double best_score = -1;
    int points_done = 0;
    bool stopped = false;
    std::size_t live_points = 0;       // window points whose magnitude can pass the threshold
    std::vector<PhaseSeekPoint> table; // every grid point in search order
};

enum class SeekForm {
    Literal,        // per-trial cosines and sines, on the calling thread
    LiteralPool,    // the same split over the worker pool (block sums added in order)
    RotationSingle, // the rotation identity on the calling thread alone
    RotationPool,   // the rotation identity on the worker pool
};

struct PhaseSeekHooks {
    // After every grid point (the running values, for progress and a live display).
    std::function<void(const PhaseSeekPoint&, const PhaseSeekResult&)> gridPoint;
    // Polled after every grid row (all sweep rates of one delay): true ends the search there.
    std::function<bool()> stopRequested;
};

// The scored points of the window as window indexes [b, e): the whole window, or the parts of
// the regions inside it, sorted, overlaps merged.
std::vector<std::pair<std::size_t, std::size_t>> PhaseSeekScoredRanges(const PhaseSeekSettings& s);

// The largest magnitude sqrt(re^2 + im^2) over the scored points of the window (the power in
// single precision); 0 when none is scored.
double PhaseSeekLargestMagnitude(const float* re, const float* im, const PhaseSeekSettings& s);

// The chirp model at one grid point (CalculateFirstOrderDelayAlt5's phase):
// phi(f) = pi (f - F)^2 / S / 1e6 - 2 pi f (delay - extra / bandwidth) + INIT_C (whole radians).
ChirpModel PhaseSeekModel(const PhaseSeekSettings& s, double bandwidth, double sweep, double delaySeconds);

// One row of the threaded seeker's step tables, in degrees.
struct PhaseStepRow {
    int coarse_step = 36, medium_step = 12, medium_half = 30, fine_half = 10;
};
// The row for a thread count: more threads score more angles a pass (finer medium steps, a
// narrower fine pass); counts outside 1 .. 16 take the row of 1 to 5 threads.
PhaseStepRow ProcessorCountSteps(int threads);

// The sweep rates, delays (s) and counts of a grid: count + 1 values from the smaller bound.
std::vector<double> GridValues(double a, double b, int steps);

// Empty when the settings can be searched on a spectrum of `count` points, else the reason:
// counts below 1, a window that is empty or reaches outside the spectrum, a sweep rate of 0 in
// the grid, scoring regions none of which reaches into the window.
std::string PhaseSeekSettingsError(const PhaseSeekSettings& s, std::size_t count);

// The search over the complex spectrum re/im of `count` points (`bandwidth` Hz). The settings
// must pass PhaseSeekSettingsError (an empty result with best_score -1 otherwise).
PhaseSeekResult SeekPhaseGrid(const float* re, const float* im, std::size_t count, double bandwidth,
                              const PhaseSeekSettings& s, SeekForm form, const PhaseSeekHooks& hooks = {});

// The absorption over the window at one optimum: A[k] = cos(phi_k + C) re - sin(phi_k + C) im.
std::vector<double> PhaseSeekAbsorption(const float* re, const float* im, std::size_t count, double bandwidth,
                                        const PhaseSeekSettings& s, double sweep, double delay_ms,
                                        double cterm);

// Baseline ("roll") correction of an absorption window in place: low local minima are joined
// by straight lines, smoothed by a 21-point running mean and subtracted (not below -150000).
// Windows of 10 points or fewer are left unchanged.
int CorrectRoll(double* y, std::size_t n, double hzppt);

// The window of a spectrum of `count` points that the excitation covered: the points of the two
// frequencies (truncated, clamped to the spectrum), centre halfway.
struct SeekWindow {
    long long centre = 0, lower = 0, upper = 0;
};
SeekWindow ExcitationWindow(double finalFrequency, double initialFrequency, double bandwidth,
                            std::size_t count);

// The sweep-rate range of a chirp given by two excitation times (ms) over final - initial (Hz):
// rate = (final - initial) / time / 1e6 in Hz/us (negative for a downward sweep).
struct SweepRange {
    double low = 0, high = 0;
};
SweepRange SweepRangeFromTimes(double finalFrequency, double initialFrequency, double longMs, double shortMs);
