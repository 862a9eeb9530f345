// The threaded phase seeker's task search: one task per delay (delay-major) or per sweep rate
// (sweep-major). A task runs a fixed set of zero-order trial angles at every value of the other
// grid parameter and keeps, for each score kind that the SCOREMODE selects, its best trial in
// one entry of its row; the rows are then merged into the optimum.
//
// A trial's sums over the scored points, with J the absorption and D the dispersion under the
// chirp model plus the trial angle and t the threshold:
//   P1 = sum J and P2 = sum J^2 over J > t,  N1 = sum J and N2 = sum J^2 over J < -t,
//   DP = sum D over D > t,  DN = sum D over D < -t.
#pragma once

#include "analysis/phase/phase_seek_grid.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

// The score kinds; each is also the SCOREMODE that selects it alone, and its entry in a row of
// SCOREMODE 98 (the first eight) or 99 (all nine).
enum PhaseScoreKind {
    SCORE_P1 = 0,
    SCORE_P1_PLUS_N1 = 1,
    SCORE_RATIO = 2, // |P1 / N1|
    SCORE_N1 = 3,
    SCORE_P2 = 4,
    SCORE_P2_MINUS_N2 = 5,
    SCORE_P2_OVER_N2 = 6,
    SCORE_N2 = 7,
    SCORE_DISPERSION = 8, // DP + DN; selected alone by SCOREMODE 20
};
inline constexpr int kScoreModeDispersion = 20;
inline constexpr int kScoreModeEight = 98;
inline constexpr int kScoreModeAll = 99;

struct PhaseTrialSums {
    double p1 = 0, n1 = 0, p2 = 0, n2 = 0, dp = 0, dn = 0;
};

struct PhaseScoreEntry {
    double sweep = 0;   // Hz/us
    int degrees = 0;    // zero-order angle
    double delay = 0;   // s
    double delay2 = 0;  // s (the delay again)
    double radians = 0; // zero-order angle
    PhaseTrialSums sums;
    int score_mode = 0;
    double bestscore = 0;
    int done = 0;         // set on a row's first entry when its task has finished
    bool written = false; // a trial has been kept in the entry
};

// A score kind of a SCOREMODE and the entry of the row it is kept in.
struct ScoreKindSlot {
    PhaseScoreKind kind;
    int entry;
};
// The kinds a SCOREMODE computes: 0 .. 7 one kind each, 20 the dispersion kind, 98 the first
// eight, 99 all nine; any other value none.
std::vector<ScoreKindSlot> PhaseScoreKinds(int scoreMode);
// Entries per row: 8 for SCOREMODE 98, 9 for 99, else 1.
int PhaseScoreEntries(int scoreMode);

// The score of a kind from a trial's sums (a ratio with a zero divisor scores 0).
double KindScore(PhaseScoreKind kind, const PhaseTrialSums& sums);
// Whether a kind's score is kept: the positive-side kinds only when above 0, the others always.
bool KindAdmits(PhaseScoreKind kind, double score);
// Whether `candidate` beats `current` for a kind: the positive-side kinds by the greater score;
// N1, N2 and the dispersion by the smaller magnitude (a well-phased absorption spectrum has
// little on its negative side, and its dispersion cancels).
bool KindBetter(PhaseScoreKind kind, double candidate, double current);

// The trial angles of a task, in degrees and in their order: every 36 from -180 to 144, then
// -31 .. 29 and -6 .. 4 in steps of 5 and of 1, -1 left out.
const std::vector<int>& PhaseTaskAngles();

// The sums of one trial (phase phi[k] + C at point k) over the points of `ranges` (indexes
// into re, im and phi, [first, last) each): the literal form, a cosine and a sine per point.
PhaseTrialSums ScorePhaseTrial(const float* re, const float* im, const double* phi, double C, double t,
                               std::span<const std::pair<std::size_t, std::size_t>> ranges);

// The noise level of values[0 .. n) (the level at which their cumulative distribution rises
// fastest, levels stepped by sigma / (n / 2)), its width written to `width`; 0 and width 0 for
// fewer than two values.
double CalculateNoiseIndexed(const float* values, double& width, std::size_t n);

struct PhaseTaskSettings {
    bool delay_major = false; // MODE: one task per delay; otherwise one per sweep rate
    int score_mode = 0;       // SCOREMODE
    // The threshold is fit x the largest magnitude over the scored points (the kHz panel's
    // tasks); otherwise it is fit with regions, else fit x the noise width of the window's
    // magnitudes.
    bool threshold_of_largest = false;
};

struct PhaseTaskResult {
    std::vector<std::vector<PhaseScoreEntry>> rows; // one per task, PhaseScoreEntries each
    int tasks_done = 0;
    bool stopped = false;
    double threshold = 0;
    double largest = 0;   // the largest magnitude over the scored points
    int best_row = 0;     // the row the merge chose
    PhaseScoreEntry best; // its first entry
};

struct PhaseTaskHooks {
    // After every task, with the rows so far (for progress and a live display).
    std::function<void(int task, const PhaseTaskResult&)> taskDone;
    // Polled after every task: true merges the rows finished so far.
    std::function<bool()> stopRequested;
};

// The row the merge keeps: over the finished rows whose first entry holds a trial, the first
// row unless a later one beats it by the first entry's kind; row 0 when no row qualifies or the
// SCOREMODE computes no kind. Both queue panels merge this way: for the kinds where a greater
// score is the better phase (every kind but N1, N2 and the dispersion, and the first entry of
// 98 and 99) it is the row with the greatest best score.
int MergePhaseScoreRows(const std::vector<std::vector<PhaseScoreEntry>>& rows, int scoreMode);

// The task search over the window of `s` (or its regions) of the complex spectrum re/im of
// `count` points (`bandwidth` Hz). The model is that of the grid without the initial
// constant. The threshold is as PhaseTaskSettings says. Each grid parameter takes its
// count + 1 values, as in the grid. The settings must pass PhaseSeekSettingsError (an empty
// result otherwise).
PhaseTaskResult SeekPhaseTasks(const float* re, const float* im, std::size_t count, double bandwidth,
                               const PhaseSeekSettings& s, const PhaseTaskSettings& t,
                               const PhaseTaskHooks& hooks = {});
