/*
 * Runs the threaded task search. SeekPhaseTasks validates the settings, sets the threshold, builds
 * the delay and sweep grids and one TaskWindow, then runs one task per value of the major
 * parameter. Each task sets the window's chirp model, with the initial constant zeroed, for every
 * value of the other parameter. It then scores the fixed angle list with block-ordered sums and
 * keeps each selected kind's best trial in its row entry. After each task the hooks report
 * progress and may stop the search, and MergePhaseScoreRows picks the row. All tasks share the one
 * window, whose rotated values are overwritten at every grid point, so the tasks run one after
 * another.
 */
#include "analysis/phase/phase_score_tasks.h"

#include "analysis/phase/angle_trials.h"
#include "analysis/workbench/peaks/noise_estimation.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The kinds where a greater score is better and only scores above 0 are kept; N1, N2 and the
// dispersion are judged by smallest magnitude instead.
bool positiveSide(PhaseScoreKind k) {
    return k != SCORE_N1 && k != SCORE_N2 && k != SCORE_DISPERSION;
}

// A value adds only when it lies strictly outside [-t, t], so a value equal to t adds nothing.
// Example with t = 2: J = 3 adds 3 to p1 and 9 to p2, J = -2 adds nothing, and D = -5 adds -5 to
// dn.
void addTrial(PhaseTrialSums& s, double J, double D, double t) {
    if (J > t) {
        s.p1 += J;
        s.p2 += J * J;
    } else if (J < -t) {
        s.n1 += J;
        s.n2 += J * J;
    }
    if (D > t)
        s.dp += D;
    else if (D < -t)
        s.dn += D;
}

// Merges one block's partial sums into a running total, field by field.
void addSums(PhaseTrialSums& a, const PhaseTrialSums& b) {
    a.p1 += b.p1;
    a.n1 += b.n1;
    a.p2 += b.p2;
    a.n2 += b.n2;
    a.dp += b.dp;
    a.dn += b.dn;
}

// The window's scored points that can pass the threshold, with the absorption and dispersion of
// each under the model alone; a trial angle C is then J = cos C A0 - sin C D0 and
// D = sin C A0 + cos C D0. A rotation keeps a point's magnitude, so the points left out add to
// no sum at any angle.
class TaskWindow {
public:
    TaskWindow(const float* re, const float* im, std::size_t first, double hzppt, double threshold,
               const std::vector<std::pair<std::size_t, std::size_t>>& ranges)
        : re_(re), im_(im), hzppt_(hzppt), t_(threshold) {
        // The squared threshold, lowered slightly so that rounding cannot drop a point whose
        // magnitude sits at t. A point at or below t can never give |J| or |D| above t at any
        // angle, so leaving it out changes no sum.
        const double limit = threshold * threshold * (1 - 1e-9);
        // The ranges are window-relative, so adding first turns them into spectrum indices; live_
        // holds those indices in the order of the ranges.
        for (auto [b, e] : ranges)
            for (std::size_t k = first + b; k < first + e; ++k) {
                const double r = re[k], q = im[k];
                if (r * r + q * q > limit)
                    live_.push_back(k);
            }
        // Sized once here, and refilled by setModel at every grid point; a0_[k] and d0_[k] belong
        // to spectrum point live_[k].
        a0_.resize(live_.size());
        d0_.resize(live_.size());
    }

    // Must run before score. The blocks write disjoint elements, so the values do not depend on
    // how the points are split.
    void setModel(const ChirpModel& m) {
        passes::forBlocks(0, live_.size(), [&](std::size_t b, std::size_t e) {
            for (std::size_t k = b; k < e; ++k) {
                const std::size_t i = live_[k];
                // The frequency of spectrum point i: with hzppt = 2 Hz, point 100 sits at 200 Hz.
                const double phi = m.at(static_cast<double>(i) * hzppt_);
                const double c = std::cos(phi), s = std::sin(phi), r = re_[i], q = im_[i];
                a0_[k] = r * c - q * s;
                d0_[k] = r * s + q * c;
            }
        });
    }

    // The sums of every angle (degrees): per block of points in index order, the blocks added
    // in block order, so the sums do not depend on how many threads ran them.
    std::vector<PhaseTrialSums> score(const std::vector<int>& angles) const {
        const std::size_t m = angles.size(), n = live_.size();
        std::vector<double> c(m), s(m);
        for (std::size_t j = 0; j < m; ++j) {
            // Converts degrees to radians, so 90 gives pi/2.
            c[j] = std::cos(angles[j] * 2 * kPi / 360);
            s[j] = std::sin(angles[j] * 2 * kPi / 360);
        }
        // Rounds up so the last, shorter block is counted; with no live points there are no
        // blocks, and every sum stays zero.
        const std::size_t blocks = (n + passes::kBlock - 1) / passes::kBlock;
        // One PhaseTrialSums per block and angle, at b * m + j, so each block task writes only its
        // own slots and needs no locking.
        std::vector<PhaseTrialSums> partial(blocks * m);
        auto block = [&](std::size_t b) {
            const std::size_t from = b * passes::kBlock, to = std::min(n, from + passes::kBlock);
            for (std::size_t j = 0; j < m; ++j) {
                PhaseTrialSums& out = partial[b * m + j];
                for (std::size_t k = from; k < to; ++k)
                    addTrial(out, c[j] * a0_[k] - s[j] * d0_[k], s[j] * a0_[k] + c[j] * d0_[k], t_);
            }
        };
        // A single block runs on this thread; more are handed to the pool.
        if (blocks > 1)
            passes::runTasks(static_cast<int>(blocks), [&](int b) { block(static_cast<std::size_t>(b)); });
        else if (blocks == 1)
            block(0);
        // Adding the partials in block order keeps the floating-point totals independent of thread
        // scheduling.
        std::vector<PhaseTrialSums> out(m);
        for (std::size_t b = 0; b < blocks; ++b)
            for (std::size_t j = 0; j < m; ++j)
                addSums(out[j], partial[b * m + j]);
        return out;
    }

private:
    const float* re_;
    const float* im_;
    double hzppt_, t_;
    std::vector<std::size_t> live_;
    std::vector<double> a0_, d0_;
};

// One task: every value of the other parameter, every trial angle, each kind's best kept.
void runTask(TaskWindow& w, const PhaseSeekSettings& s, double bandwidth, int scoreMode,
             const std::vector<ScoreKindSlot>& kinds, double taskValue, const std::vector<double>& others,
             bool delayMajor, std::vector<PhaseScoreEntry>& row) {
    const std::vector<int>& angles = PhaseTaskAngles();
    for (double other : others) {
        // In delay-major order the task's fixed value is the delay and the loop supplies the
        // sweep; otherwise the reverse.
        const double sweep = delayMajor ? other : taskValue, delay = delayMajor ? taskValue : other;
        ChirpModel m = PhaseSeekModel(s, bandwidth, sweep, delay);
        m.c = 0; // the tasks search the zero-order angle without the initial constant
        w.setModel(m);
        // sums[j] belongs to angles[j]; every angle is scored against this one model.
        const std::vector<PhaseTrialSums> sums = w.score(angles);
        for (std::size_t j = 0; j < angles.size(); ++j)
            for (const ScoreKindSlot& k : kinds) {
                const double score = KindScore(k.kind, sums[j]);
                PhaseScoreEntry& e = row[static_cast<std::size_t>(k.entry)];
                // Skips a score the kind does not admit, and one that does not beat the entry once
                // the entry holds a trial. The first admitted trial therefore fills an empty
                // entry, and an equal score later keeps the earlier trial.
                if (!KindAdmits(k.kind, score) || (e.written && !KindBetter(k.kind, score, e.bestscore)))
                    continue;
                e.sweep = sweep;
                e.degrees = angles[j];
                e.delay = e.delay2 = delay;
                e.radians = angles[j] * 2 * kPi / 360;
                e.sums = sums[j];
                e.score_mode = scoreMode;
                e.bestscore = score;
                e.written = true;
            }
    }
    // Only the first entry carries the done flag; the merge reads the row's state there.
    row[0].done = 1;
}

} // namespace

// Single-kind modes put their kind in entry 0. For 98 and 99, kind k goes in entry k, matching the
// 8 and 9 entries of PhaseScoreEntries. Example: mode 3 gives {N1, 0}, and mode 99 gives nine
// slots, the last being {DISPERSION, 8}.
std::vector<ScoreKindSlot> PhaseScoreKinds(int scoreMode) {
    std::vector<ScoreKindSlot> v;
    if (scoreMode >= SCORE_P1 && scoreMode <= SCORE_N2)
        v.push_back({static_cast<PhaseScoreKind>(scoreMode), 0});
    else if (scoreMode == kScoreModeDispersion)
        v.push_back({SCORE_DISPERSION, 0});
    else if (scoreMode == kScoreModeEight || scoreMode == kScoreModeAll)
        for (int k = SCORE_P1; k <= (scoreMode == kScoreModeAll ? SCORE_DISPERSION : SCORE_N2); ++k)
            v.push_back({static_cast<PhaseScoreKind>(k), k});
    return v;
}

int PhaseScoreEntries(int scoreMode) {
    return scoreMode == kScoreModeEight ? 8 : scoreMode == kScoreModeAll ? 9 : 1;
}

double KindScore(PhaseScoreKind kind, const PhaseTrialSums& x) {
    switch (kind) {
    case SCORE_P1:
        return x.p1;
    case SCORE_P1_PLUS_N1:
        return x.p1 + x.n1;
    case SCORE_RATIO:
        // A zero N1 scores 0 instead of dividing; p1 = 6 with n1 = -2 scores 3.
        return x.n1 != 0 ? std::fabs(x.p1 / x.n1) : 0.0;
    case SCORE_N1:
        return x.n1;
    case SCORE_P2:
        return x.p2;
    case SCORE_P2_MINUS_N2:
        return x.p2 - x.n2;
    case SCORE_P2_OVER_N2:
        // p2 = 8 with n2 = 2 scores 4; n2 = 0 scores 0.
        return x.n2 != 0 ? x.p2 / x.n2 : 0.0;
    case SCORE_N2:
        return x.n2;
    case SCORE_DISPERSION:
        return x.dp + x.dn;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

bool KindAdmits(PhaseScoreKind kind, double score) {
    // The negative-side kinds admit every score, 0 included, so their entry fills even when no
    // point passes the threshold.
    return !positiveSide(kind) || score > 0;
}

bool KindBetter(PhaseScoreKind kind, double candidate, double current) {
    // The negative-side kinds compare magnitudes: a dispersion score of -3 beats 5. An equal score
    // is never better.
    return positiveSide(kind) ? candidate > current : std::fabs(candidate) < std::fabs(current);
}

const std::vector<int>& PhaseTaskAngles() {
    // Built once on first use and shared by every task.
    static const std::vector<int> angles = [] {
        std::vector<int> v = AngleSteps(-180, 144, 36);
        // Appended after the coarse steps. 4 and -6 appear twice; a repeated angle gives the same
        // score, and an equal score never replaces the kept trial.
        for (int a : {-31, -26, -21, -16, -11, -6, 4, 9, 14, 19, 24, 29, -6, -5, -4, -3, -2, 0, 1, 2, 3, 4})
            v.push_back(a);
        return v;
    }();
    return angles;
}

PhaseTrialSums ScorePhaseTrial(const float* re, const float* im, const double* phi, double C, double t,
                               std::span<const std::pair<std::size_t, std::size_t>> ranges) {
    PhaseTrialSums s;
    for (auto [b, e] : ranges)
        for (std::size_t k = b; k < e; ++k) {
            // A cosine and a sine per point per trial. This gives the same absorption and
            // dispersion as the rotation of A0 and D0 by C.
            const double c = std::cos(phi[k] + C), sn = std::sin(phi[k] + C);
            addTrial(s, re[k] * c - im[k] * sn, im[k] * c + re[k] * sn, t);
        }
    return s;
}

double CalculateNoiseIndexed(const float* values, double& width, std::size_t n) {
    width = 0;
    // With fewer than two values, the estimator is not called and both the level and the width are
    // 0.
    if (n < 2)
        return 0;
    const std::optional<NoiseEstimate> e =
        EstimateNoise(std::span<const float>(values, n), static_cast<double>(n / 2));
    // When the estimator finds no estimate, the width stays 0 and the level 0 is returned.
    if (!e)
        return 0;
    width = e->width;
    return e->level;
}

int MergePhaseScoreRows(const std::vector<std::vector<PhaseScoreEntry>>& rows, int scoreMode) {
    const std::vector<ScoreKindSlot> kinds = PhaseScoreKinds(scoreMode);
    // A SCOREMODE that computes no kind returns row 0.
    if (kinds.empty())
        return 0;
    // Only the first kind is compared; for 98 and 99 that is P1 in entry 0.
    const PhaseScoreKind kind = kinds.front().kind;
    int best = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PhaseScoreEntry& e = rows[r].front();
        // Skips rows whose task never finished, as after a stop, and rows whose entry never kept a
        // trial.
        if (!e.done || !e.written)
            continue;
        // The strict comparison keeps the earliest of rows with equal scores.
        if (best < 0 || KindBetter(kind, e.bestscore, rows[static_cast<std::size_t>(best)].front().bestscore))
            best = static_cast<int>(r);
    }
    // Turns -1, meaning no row qualified, into row 0.
    return std::max(best, 0);
}

PhaseTaskResult SeekPhaseTasks(const float* re, const float* im, std::size_t count, double bandwidth,
                               const PhaseSeekSettings& s, const PhaseTaskSettings& t,
                               const PhaseTaskHooks& hooks) {
    PhaseTaskResult r;
    // Invalid settings, or a bandwidth that is not above 0 (NaN included), return the default
    // result with no rows.
    if (!PhaseSeekSettingsError(s, count).empty() || !(bandwidth > 0))
        return r;
    // The spectrum index of the window's first point; the validation above ensures it is at least
    // 0.
    const std::size_t first = static_cast<std::size_t>(s.centre - s.lower);
    const std::size_t n = static_cast<std::size_t>(s.lower + s.upper);
    const std::vector<std::pair<std::size_t, std::size_t>> ranges = PhaseSeekScoredRanges(s);
    r.largest = PhaseSeekLargestMagnitude(re, im, s);
    if (t.threshold_of_largest) {
        // Example: a fit of 0.1 with a largest magnitude of 500 gives a threshold of 50.
        r.threshold = s.fit * r.largest;
    } else if (s.regions.empty()) {
        // The noise width of the magnitudes: the threshold is compared with absorption values, so
        // it takes their unit (a width of the squared magnitudes would be in their square).
        std::vector<float> magnitude(n);
        for (std::size_t k = 0; k < n; ++k)
            magnitude[k] = std::sqrt(re[first + k] * re[first + k] + im[first + k] * im[first + k]);
        double width = 0;
        CalculateNoiseIndexed(magnitude.data(), width, n);
        // The estimator's level is discarded; only its width scales the fit.
        r.threshold = s.fit * width;
    } else {
        // With regions, the fit itself is the threshold.
        r.threshold = s.fit;
    }
    const std::vector<double> delays =
        GridValues(s.delay_low_ms * 0.001, s.delay_high_ms * 0.001, s.delay_pts);
    const std::vector<double> sweeps = GridValues(s.sweep_low, s.sweep_high, s.sweep_pts);
    const std::vector<double>& taskValues = t.delay_major ? delays : sweeps;
    const std::vector<double>& others = t.delay_major ? sweeps : delays;
    const std::vector<ScoreKindSlot> kinds = PhaseScoreKinds(t.score_mode);
    r.rows.assign(taskValues.size(), std::vector<PhaseScoreEntry>(PhaseScoreEntries(t.score_mode)));
    // Hz per point is the bandwidth over the whole spectrum's count, not over the window, so point
    // frequencies follow spectrum indices.
    TaskWindow w(re, im, first, bandwidth / static_cast<double>(count), r.threshold, ranges);
    for (std::size_t task = 0; task < taskValues.size(); ++task) {
        runTask(w, s, bandwidth, t.score_mode, kinds, taskValues[task], others, t.delay_major, r.rows[task]);
        r.tasks_done = static_cast<int>(task) + 1;
        if (hooks.taskDone)
            hooks.taskDone(static_cast<int>(task), r);
        // A stop requested after the last task is ignored, so stopped is set only when tasks
        // remain.
        if (hooks.stopRequested && hooks.stopRequested() && task + 1 < taskValues.size()) {
            r.stopped = true;
            break;
        }
    }
    r.best_row = MergePhaseScoreRows(r.rows, t.score_mode);
    // Without task values, best keeps its default. Otherwise the merge returns either 0 or the
    // index of a row, so the index is valid.
    r.best = r.rows.empty() ? PhaseScoreEntry{} : r.rows[static_cast<std::size_t>(r.best_row)].front();
    return r;
}
