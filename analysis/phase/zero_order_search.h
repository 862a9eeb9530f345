// The search of the zero-order phase constant: the whole-degree angle that, added to the model
// phase of every point, maximises the energy of the positive absorption over the excited band.
//
// A trial never re-evaluates the model: with A0 and D0 the absorption and dispersion under the
// model alone, the absorption under the model plus an angle a is
//   A(a) = cos a x A0 - sin a x D0,
// so every trial is two multiplications per point, and several angles share one pass.
#pragma once

#include "analysis/data/sample_array.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/chirp_model.h"

#include <cstddef>
#include <functional>
#include <vector>

// The absorption and dispersion under the model over the scored points [first, first + count):
// a0[k] and d0[k] for point first + k, held in the caller's arrays or in the window's own.
struct RotationWindow {
    std::size_t first = 0, count = 0;
    float* a0 = nullptr;
    float* d0 = nullptr;
    double threshold = 0;
    // Taken off the square of every value counted in the positive score: with threshold^2 the
    // score is the energy above the threshold level, to which a value crossing the threshold
    // adds nothing at once, so the score changes smoothly with the angle; 0 counts the whole
    // square.
    double level = 0;
    SampleArray ownA, ownD; // used when the caller gives no arrays
    // The points that can score: those whose magnitude exceeds the threshold (a rotation never
    // makes a value larger than its magnitude, so the others add 0 at every angle), in order.
    SampleArray liveA, liveD;
    // False when most points can score (a dense spectrum): the live arrays are then left empty and
    // the scores run over a0 / d0 themselves, sparing a copy of nearly the whole window.
    bool gathered = true;
    // Asked with a mark above 0: the points (of the spectrum) whose magnitude exceeds it, in
    // order, found in the same pass, when there are at most kMostMarked; `overMarked` when more.
    // A few lines that decay within the record are broad: at S/N 100 each stands above the mark
    // over hundreds of points of the record's own transform, and more with zero fills.
    static constexpr std::size_t kMostMarked = std::size_t(1) << 17;
    std::vector<std::size_t> marked;
    bool overMarked = false;

    RotationWindow() = default;
    RotationWindow(RotationWindow&&) = default; // a moved array keeps its memory
    RotationWindow(const RotationWindow&) = delete;
    RotationWindow& operator=(const RotationWindow&) = delete;
};

// The window of a search over [d, e): the points d + 1 .. e - 1 (empty when e - d < 2). With
// `absorption` and `dispersion` (arrays of the whole spectrum) the window's values are put at
// their points there (absorption[first + k]), so that applying the chosen angle needs no
// further memory.
RotationWindow BuildRotationWindow(const float* re, const float* im, const ChirpModel& model, double hzppt,
                                   std::size_t d, std::size_t e, double threshold,
                                   float* absorption = nullptr, float* dispersion = nullptr, double mark = 0);

// The same with an explicit phase for each point of the spectrum (phase[k] for point k).
RotationWindow BuildRotationWindow(const float* re, const float* im, const double* phase, std::size_t d,
                                   std::size_t e, double threshold);

// Writes the absorption and dispersion rotated by `radians` at the window's points
// (absorption[first + k] for k < count), in place when the window lives there; either output
// may be null: the trials' identity applied to the chosen angle, in place of evaluating the
// model again.
void ApplyWindowAngle(const RotationWindow& window, double radians, float* absorption, float* dispersion);

// Scores of the absorption rotated by each angle (degrees); out is resized to angles.size().
// The sums run in a fixed block order, so the result does not depend on the machine.
void ScoreAngles(const RotationWindow& window, const std::vector<int>& angles, std::vector<PhaseScores>& out);

// Scores a batch of angles at once.
using AngleBatchScorer = std::function<void(const std::vector<int>&, std::vector<PhaseScores>&)>;

struct ScanRow {
    int degrees = 0;
    PhaseScores scores;
    double drop = 0; // negative / positive x 100
};

struct ZeroOrderResult {
    int best_degrees = 0;
    PhaseScores best;          // scores of the best angle (0, 0 when none beat 0)
    std::vector<ScanRow> scan; // the full scan's rows, -180 .. 179
    std::vector<int> tried;    // the angles in the order the search tried them
};

// Three passes (fullScan false): every 36 degrees from -180 to 144; then from best - 30 upward
// in steps of 5 while not above best + 30; then from best - 5 upward in steps of 1 while not
// above best + 5, "best" being the best known at each step. Or every degree from -180 to 179
// (fullScan true). The best starts at angle 0 with score 0 and changes only for a strictly
// greater positive score. The angles a pass will probably need are scored together.
ZeroOrderResult SearchZeroOrder(const AngleBatchScorer& scorer, bool fullScan);
