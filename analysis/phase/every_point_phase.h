// Every-point phase optimisation: each point of a window keeps the integrated first-order delay
// phase F_j, and one zero-order constant is added to all of them, the trial constant whose
// absorption spectrum scores highest.
//
// A trial never re-evaluates the trigonometry: with A0 and D0 the absorption and dispersion
// under F alone, the absorption under F + theta is cos(theta) A0 - sin(theta) D0, two
// multiplications a point. The sums run in fixed blocks on the worker pool, so the result does
// not depend on the machine.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct EveryPointSettings {
    double initial = 0;   // INITIALPHASE_R
    double final_ = 0;    // FINALPHASE_R
    double step = 0;      // DELTAPHASE
    int steps = 0;        // NUMSTEPS
    double fit = 0.05;    // FIT
    bool shortcut = true; // SHORTCUT: coarse then fine pass when steps > 50
    int method = 1;       // 0: signed sum over the strong points; other: sum of a^2 over a > fit M
};

// The trial constants of each pass: one pass of `steps` trials, or (shortcut with steps > 50) a
// coarse pass of 10 trials over [initial, final) whose fine pass is made from the best found.
std::vector<double> CoarseTrials(const EveryPointSettings& s);
int FinePassCount(const EveryPointSettings& s); // floor(steps / 5) when the shortcut applies, else 0
std::vector<double> FineTrials(const EveryPointSettings& s, double best);

// The window's spectrum under the first-order phase.
class EveryPointWindow {
public:
    // re, im, first: n values each (point s + j of the spectrum is element j).
    EveryPointWindow(const double* re, const double* im, const double* first, std::size_t n, double fit,
                     int method);
    std::size_t size() const { return a0_.size(); }
    double score(double theta) const;
    // The scores of several constants, several to a pass over the window.
    std::vector<double> scores(const std::vector<double>& thetas) const;
    // a_j and d_j under F + theta; either output may be null.
    void rotate(double theta, float* absorption, float* dispersion) const;
    double maxMagnitude() const { return m_; }

private:
    std::vector<double> a0_, d0_;
    std::vector<std::size_t> strong_; // method 0: points with P > fit^2 Pmax
    double threshold_ = 0;            // fit x M
    double m_ = 0;
    int method_ = 1;
};

// What the observer of a run is told after each trial.
struct EveryPointTrial {
    int pass = 0; // 0 first (or only) pass, 1 fine pass
    int index = 0;
    double theta = 0, score = 0;
    bool improved = false;
};

struct EveryPointResult {
    double best = 0;       // theta*, 0 when no score exceeds 0
    double best_score = 0; // b
    int last_pass_trials = 0;
    int trials = 0;
};

// Runs the passes; `observer` (may be empty) sees every trial.
EveryPointResult OptimiseEveryPoint(const EveryPointWindow& w, const EveryPointSettings& s,
                                    const std::function<void(const EveryPointTrial&)>& observer = {});

// The same search written literally, one thread, two cosines and two sines a point per trial,
// kept as the reference the fast form is measured against.
EveryPointResult OptimiseEveryPointLiteral(const double* re, const double* im, const double* first,
                                           std::size_t n, const EveryPointSettings& s);

// Frame file of trial m: base + "_%04d.bmp" (four digits up to 9999, all its digits above).
std::string FrameFileName(const std::string& base, int m);
