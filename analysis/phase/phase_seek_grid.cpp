/*
 * Runs the grid phase search. For each delay and sweep, the chirp model is set, zero-order angles
 * are tried, and the best score overall is kept. SeekPhaseGrid validates the settings and builds a
 * Window: the scored points in block-sized chunks, with the threshold at fit times the largest
 * magnitude. It then runs runGrid with one of two scorers. LiteralScorer needs a cosine and a sine
 * per point per angle, while RotationScorer rotates the live points once per grid point. Both add
 * their partial scores in block order. GridPointSearch caches the scores per angle and records
 * improvements in the shared result. The remaining functions derive the scored ranges, grid
 * values, excitation window and sweep range, and correct a baseline roll.
 */
#include "analysis/phase/phase_seek_grid.h"

#include "analysis/phase/angle_trials.h"
#include "analysis/phase/chirp_model.h"
#include "analysis/phase/phase_arrays.h"
#include "analysis/phase/zero_order_search.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double radiansOf(int degrees) {
    return degrees * kTwoPi / 360;
}

// Scores of whole-degree trial angles at one grid point.
using TrialScorer = AngleScoreCache<double>::BatchScorer;

// first is the spectrum index of window point 0, n is the window length and count is the whole
// spectrum's point count. hzppt is the bandwidth over count.
struct Window {
    std::size_t first = 0, n = 0, count = 0;
    double hzppt = 0, bandwidth = 0, threshold = 0;
    // The scored points as ranges [b, e) of window indices, in order, each at most one block
    // long: the sums run over them in this order on one thread or many.
    std::vector<std::pair<std::size_t, std::size_t>> chunks;
};

// The literal form: the model's phase per point, and per trial a cosine and a sine per point.
class LiteralScorer {
public:
    // Copies the window's samples into doubles indexed from 0, so re_, im_ and phi_ share window
    // indices with the chunks.
    LiteralScorer(const float* re, const float* im, const Window& w, bool pool)
        : w_(w), pool_(pool), re_(w.n), im_(w.n), phi_(w.n) {
        for (std::size_t k = 0; k < w.n; ++k) {
            re_[k] = re[w.first + k];
            im_[k] = im[w.first + k];
        }
    }
    // Recomputes the model phase at each grid point; score reads phi_, so setPoint must come
    // first.
    void setPoint(const PhaseSeekSettings& s, double sweep, double delaySeconds) {
        CalculateFirstOrderDelayAlt5(w_.bandwidth, static_cast<int>(w_.count), static_cast<int>(w_.first),
                                     static_cast<int>(w_.first + w_.n), phi_.data(), sweep, delaySeconds,
                                     s.final_frequency, s.initial_frequency, s.init_c, s.use_delay_f);
    }
    void score(const std::vector<int>& angles, std::vector<double>& out) const {
        const std::size_t m = angles.size();
        out.assign(m, 0.0);
        const std::size_t blocks = w_.chunks.size();
        // One partial per chunk and angle, at b * m + j, so the pooled chunks write disjoint
        // slots.
        std::vector<double> partial(blocks * m);
        auto chunk = [&](std::size_t b) {
            for (std::size_t j = 0; j < m; ++j)
                partial[b * m + j] = sum(radiansOf(angles[j]), w_.chunks[b].first, w_.chunks[b].second);
        };
        if (pool_)
            passes::runTasks(static_cast<int>(blocks), [&](int b) { chunk(static_cast<std::size_t>(b)); });
        else
            for (std::size_t b = 0; b < blocks; ++b)
                chunk(b);
        // Adding the partials in chunk order makes the pooled and sequential totals identical.
        for (std::size_t b = 0; b < blocks; ++b)
            for (std::size_t j = 0; j < m; ++j)
                out[j] += partial[b * m + j];
    }

private:
    double sum(double C, std::size_t from, std::size_t to) const {
        double s = 0;
        for (std::size_t k = from; k < to; ++k) {
            // The absorption at trial angle C. Only values above the threshold add, as their
            // squares: with a threshold of 1, a = 3 adds 9 and a = -3 adds nothing.
            const double a = std::cos(phi_[k] + C) * re_[k] - std::sin(phi_[k] + C) * im_[k];
            if (a > w_.threshold)
                s += a * a;
        }
        return s;
    }

    Window w_;
    bool pool_;
    std::vector<double> re_, im_, phi_;
};

// The rotation form: A0 and D0 under the model, then two multiply-adds per point per trial.
// A rotation keeps every point's magnitude, so a point whose magnitude is below the threshold
// scores 0 at every grid point and angle: the points that can score are found once per file and
// only they are rotated and scored.
class RotationScorer {
public:
    RotationScorer(const float* re, const float* im, const Window& w, bool pool)
        : re_(re), im_(im), w_(w), pool_(pool) {
        rw_.first = w.first;
        rw_.count = w.n;
        rw_.threshold = w.threshold;
        // A margin well above the rounding of the stored A0 and D0 keeps every point that could
        // round above the threshold.
        const double limit = w.threshold * w.threshold * (1 - 1e-6);
        for (auto [b, e] : w.chunks)
            for (std::size_t k = b; k < e; ++k) {
                const double r = re[w.first + k], m = im[w.first + k];
                if (r * r + m * m > limit)
                    live_.push_back(w.first + k);
            }
        resizeForOverwrite(rw_.liveA, live_.size());
        resizeForOverwrite(rw_.liveD, live_.size());
        // parts_ holds one RotationWindow per kBlock of live points, the last one possibly
        // shorter; only the single-threaded form fills and uses it.
        if (!pool_)
            for (std::size_t k0 = 0; k0 < live_.size(); k0 += passes::kBlock) {
                RotationWindow& part = parts_.emplace_back();
                part.threshold = w.threshold;
                part.count = std::min(passes::kBlock, live_.size() - k0);
                resizeForOverwrite(part.liveA, part.count);
                resizeForOverwrite(part.liveD, part.count);
            }
    }
    std::size_t livePoints() const { return live_.size(); }
    void setPoint(const PhaseSeekSettings& s, double sweep, double delaySeconds) {
        // Unlike the task search, this model keeps the initial constant s.init_c.
        const ChirpModel m = PhaseSeekModel(s, w_.bandwidth, sweep, delaySeconds);
        // Element by element: the values do not depend on how the points are split.
        auto rotate = [&](std::size_t b, std::size_t e) {
            for (std::size_t k = b; k < e; ++k) {
                const std::size_t i = live_[k];
                // The frequency of spectrum point i, from its index times Hz per point.
                const double phi = m.at(static_cast<double>(i) * w_.hzppt);
                const double c = std::cos(phi), sn = std::sin(phi), r = re_[i], q = im_[i];
                rw_.liveA[k] = static_cast<float>(r * c - q * sn);
                rw_.liveD[k] = static_cast<float>(r * sn + q * c);
            }
        };
        // The pooled form rotates in parallel into rw_ and scores from it directly.
        if (pool_) {
            passes::forBlocks(0, live_.size(), rotate);
            return;
        }
        rotate(0, live_.size());
        // Copies each block of the newly rotated values into its part, block p starting at p *
        // kBlock.
        for (std::size_t p = 0; p < parts_.size(); ++p) {
            const std::size_t k0 = p * passes::kBlock;
            std::copy_n(rw_.liveA.data() + k0, parts_[p].count, parts_[p].liveA.data());
            std::copy_n(rw_.liveD.data() + k0, parts_[p].count, parts_[p].liveD.data());
        }
    }
    void score(const std::vector<int>& angles, std::vector<double>& out) const {
        out.assign(angles.size(), 0.0);
        std::vector<PhaseScores> s;
        if (pool_) {
            ScoreAngles(rw_, angles, s);
            for (std::size_t j = 0; j < angles.size(); ++j)
                out[j] = s[j].positive;
            return;
        }
        // One block at a time on this thread (each too small to be split), added in block
        // order as the pooled sums are.
        for (const RotationWindow& part : parts_) {
            // s is refilled by each block, and out accumulates the positive scores.
            ScoreAngles(part, angles, s);
            for (std::size_t j = 0; j < angles.size(); ++j)
                out[j] += s[j].positive;
        }
    }

private:
    const float* re_;
    const float* im_;
    Window w_;
    bool pool_;
    std::vector<std::size_t> live_; // spectrum points that can score, in order
    RotationWindow rw_;
    std::vector<RotationWindow> parts_; // the single-threaded form's blocks
};

// The trials of one grid point, in the search's order, scoring ahead in batches.
class GridPointSearch {
public:
    // bestDeg is shared by reference across grid points and changes only on a global improvement.
    // The later passes therefore centre on the best angle found over the whole grid so far.
    GridPointSearch(const TrialScorer& scorer, PhaseSeekResult& r, int& bestDeg, PhaseSeekPoint& p,
                    double sweep, double delayMs)
        : cache_(scorer), r_(r), bestDeg_(bestDeg), p_(p), sweep_(sweep), delayMs_(delayMs) {}

    // One trial; true when it improved the optimum.
    bool trial(int deg, const std::vector<int>& ahead, bool recordDegrees) {
        // The cache is given the angles still ahead, so it can score them in one batch.
        const double score = cache_.at(deg, ahead);
        p_.score = score;
        // Tracks this grid point's own best, whether or not it beats the global optimum.
        if (score > p_.point_best) {
            p_.point_best = score;
            p_.point_best_deg = deg;
        }
        // An equal score or NaN never improves, so the first of equal optima stays.
        if (!(score > r_.best_score))
            return false;
        r_.best_score = score;
        r_.opt_sweep = sweep_;
        r_.opt_delay_ms = delayMs_;
        r_.opt_cterm = radiansOf(deg);
        // With recordDegrees false, the degrees and bestDeg stay as they were; only the radians
        // change.
        if (recordDegrees) {
            r_.opt_cterm_deg = deg;
            bestDeg_ = deg;
        }
        p_.improved = true;
        return true;
    }

    void angleSearch() {
        const std::vector<int> coarse = AngleSteps(-180, 144, 36);
        for (int a : coarse)
            trial(a, coarse, true);
        // The loop condition re-reads bestDeg_, so an improvement during this pass moves the
        // pass's own upper end. ahead lists the angles left for batching.
        for (int a = bestDeg_ - 30; a <= bestDeg_ + 30; a += 5)
            trial(a, AngleSteps(a, bestDeg_ + 30, 5), true);
        for (int a = bestDeg_ - 5; a <= bestDeg_ + 5; a += 1)
            trial(a, AngleSteps(a, bestDeg_ + 5, 1), true);
    }

    // The threaded seeker's passes: all angles of a pass are scored together and compared in
    // order once it is over, so a better angle moves the next pass, never the current one.
    void threadedAngleSearch(const PhaseStepRow& row) {
        auto pass = [&](const std::vector<int>& angles) {
            for (int a : angles)
                trial(a, angles, true);
        };
        // -180 to 179 covers a full turn without repeating +180.
        pass(AngleSteps(-180, 179, row.coarse_step));
        // Each pass list is built before the pass runs, so it centres on bestDeg_ as it stood when
        // the previous pass ended.
        pass(AngleSteps(bestDeg_ - row.medium_half, bestDeg_ + row.medium_half - 1, row.medium_step));
        pass(AngleSteps(bestDeg_ - row.fine_half, bestDeg_ + row.fine_half - 1, 1));
    }

private:
    AngleScoreCache<double> cache_;
    PhaseSeekResult& r_;
    int& bestDeg_;
    PhaseSeekPoint& p_;
    double sweep_, delayMs_;
};

template <class Scorer>
void runGrid(Scorer& sc, const Window& w, const PhaseSeekSettings& s, const PhaseSeekHooks& hooks,
             PhaseSeekResult& r) {
    (void)w;
    const std::vector<double> delays =
        GridValues(s.delay_low_ms * 0.001, s.delay_high_ms * 0.001, s.delay_pts);
    const std::vector<double> sweeps = GridValues(s.sweep_low, s.sweep_high, s.sweep_pts);
    // Adapts the scorer to the cache's batch signature; it refers to sc, which must outlive the
    // search.
    const TrialScorer scorer = [&](const std::vector<int>& a, std::vector<double>& out) { sc.score(a, out); };
    // Starts at 0 and carries over from one grid point to the next.
    int bestDeg = 0;
    for (double d : delays) {
        for (double sweep : sweeps) {
            // Delays form the outer loop and sweeps the inner one; the model is recomputed before
            // each point's trials.
            sc.setPoint(s, sweep, d);
            PhaseSeekPoint p;
            p.sweep = sweep;
            p.delay_ms = d * 1000;
            GridPointSearch search(scorer, r, bestDeg, p, sweep, d * 1000);
            if (s.iterate_c && s.thread_steps)
                search.threadedAngleSearch(ProcessorCountSteps(s.threads));
            else if (s.iterate_c)
                search.angleSearch();
            else
                search.trial(s.init_c, {}, false);
            // Numbers the grid points from 1 across the whole search.
            p.index = ++r.points_done;
            r.table.push_back(p);
            if (hooks.gridPoint)
                hooks.gridPoint(p, r);
        }
        // The stop is polled only after a full row of sweeps, so a stop lands between delays;
        // stopped stays false if that was the last delay.
        if (hooks.stopRequested && hooks.stopRequested()) {
            r.stopped = r.points_done < static_cast<int>(delays.size() * sweeps.size());
            return;
        }
    }
}

} // namespace

std::vector<std::pair<std::size_t, std::size_t>> PhaseSeekScoredRanges(const PhaseSeekSettings& s) {
    const long long first = s.centre - s.lower, end = s.centre + s.upper;
    std::vector<std::pair<std::size_t, std::size_t>> r;
    // Without regions, the whole window is one range [0, lower + upper).
    if (s.regions.empty()) {
        r.emplace_back(0, static_cast<std::size_t>(end - first));
        return r;
    }
    for (auto [a, b] : s.regions) {
        // Regions are spectrum indices, inclusive at both ends and in either order, clipped to the
        // window and shifted to window indices. Example: a window of 90 to 120 with regions (95,
        // 100) and (101, 130) gives [5, 11) and [11, 30).
        const long long lo = std::max(std::min(a, b), first), hi = std::min(std::max(a, b) + 1, end);
        if (lo < hi)
            r.emplace_back(static_cast<std::size_t>(lo - first), static_cast<std::size_t>(hi - first));
    }
    std::sort(r.begin(), r.end());
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (auto x : r) {
        // Overlapping or touching ranges merge, so the example becomes [5, 30).
        if (!merged.empty() && x.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, x.second);
        else
            merged.push_back(x);
    }
    return merged;
}

double PhaseSeekLargestMagnitude(const float* re, const float* im, const PhaseSeekSettings& s) {
    const std::size_t first = static_cast<std::size_t>(s.centre - s.lower);
    float peak = 0;
    for (auto [b, e] : PhaseSeekScoredRanges(s))
        for (std::size_t k = first + b; k < first + e; ++k)
            peak = std::max(peak, re[k] * re[k] + im[k] * im[k]);
    return std::sqrt(static_cast<double>(peak));
}

ChirpModel PhaseSeekModel(const PhaseSeekSettings& s, double bandwidth, double sweep, double delaySeconds) {
    ChirpModel m;
    const double S = ForcedSweepRate(sweep, s.final_frequency, s.initial_frequency);
    // S is in Hz/us, and times 1e6 it is in Hz/s: an S of 100 gives a = pi / 1e8.
    m.a = std::numbers::pi / S / 1e6;
    m.ref = s.final_frequency;
    // Subtracts use_delay_f sample periods of 1 / bandwidth each: with a bandwidth of 1e6 and
    // use_delay_f 1, 1 us comes off the delay.
    m.b = 2 * std::numbers::pi * (delaySeconds - s.use_delay_f / bandwidth);
    m.c = s.init_c;
    return m;
}

PhaseStepRow ProcessorCountSteps(int threads) {
    static constexpr PhaseStepRow kRows[16] = {
        {36, 12, 30, 10}, {36, 12, 30, 10}, {36, 12, 30, 10}, {36, 12, 30, 10},
        {36, 12, 30, 10}, {36, 10, 30, 9},  {36, 9, 30, 8},   {36, 8, 30, 7},
        {36, 7, 30, 6},   {36, 6, 30, 5},   {33, 5, 28, 4},   {30, 4, 25, 4},
        {28, 4, 24, 3},   {26, 3, 22, 3},   {24, 3, 20, 3},   {23, 3, 19, 3},
    };
    // Thread counts outside 1 to 16 get a default-constructed row.
    if (threads < 1 || threads > 16)
        return {};
    return kRows[threads - 1];
}

std::vector<double> GridValues(double a, double b, int steps) {
    std::vector<double> v;
    if (steps < 0)
        return v;
    // steps + 1 evenly spaced values from the smaller end; steps 0 gives only that end, and a
    // negative count gives nothing. Example: a = 5, b = 1, steps 2 gives 1, 3, 5.
    const double low = std::min(a, b), step = steps > 0 ? std::fabs(b - a) / steps : 0.0;
    for (int i = 0; i <= steps; ++i)
        v.push_back(low + i * step);
    return v;
}

std::string PhaseSeekSettingsError(const PhaseSeekSettings& s, std::size_t count) {
    if (s.sweep_pts < 1 || s.delay_pts < 1)
        return "\"Sweep Pts\" and \"Delay Pts\" must be at least 1.";
    if (s.lower < 0 || s.upper < 0 || s.lower + s.upper < 1)
        return "The point window around the center point is empty.";
    // The window [centre - lower, centre + upper) must lie within the spectrum's count points.
    if (s.centre - s.lower < 0 || s.centre + s.upper > static_cast<long long>(count))
        return "The point window (" + std::to_string(s.centre - s.lower) + " to " +
               std::to_string(s.centre + s.upper) + ") lies outside the spectrum of " +
               std::to_string(count) + " points.";
    for (double v : GridValues(s.sweep_low, s.sweep_high, s.sweep_pts))
        if (!(v > 0 || v < 0))
            return "A sweep rate of 0 cannot be searched: the sweep-rate range reaches 0.";
    // Refuses a range that spans 0 even when no grid value lands on it: -1 to 2 in 2 steps gives
    // -1, 0.5, 2.
    if ((s.sweep_low < 0) != (s.sweep_high < 0))
        return "A sweep rate of 0 cannot be searched: the sweep-rate range reaches 0.";
    if (!std::isfinite(s.fit) || !std::isfinite(s.final_frequency) || !std::isfinite(s.initial_frequency))
        return "The fit parameter and the excitation frequencies must be numbers.";
    // Regions that all lie outside the window leave no scored range.
    if (PhaseSeekScoredRanges(s).empty())
        return "None of the m/z scoring regions lies inside the point window.";
    return {};
}

PhaseSeekResult SeekPhaseGrid(const float* re, const float* im, std::size_t count, double bandwidth,
                              const PhaseSeekSettings& s, SeekForm form, const PhaseSeekHooks& hooks) {
    PhaseSeekResult r;
    if (!PhaseSeekSettingsError(s, count).empty() || !(bandwidth > 0))
        return r;
    Window w;
    w.first = static_cast<std::size_t>(s.centre - s.lower);
    w.n = static_cast<std::size_t>(s.lower + s.upper);
    w.bandwidth = bandwidth;
    w.count = count;
    w.hzppt = bandwidth / static_cast<double>(count);
    // Splits each scored range into chunks of at most kBlock window indices, so the chunk
    // boundaries do not depend on the thread count.
    for (auto [b, e] : PhaseSeekScoredRanges(s))
        for (std::size_t k = b; k < e; k += passes::kBlock)
            w.chunks.emplace_back(k, std::min(e, k + passes::kBlock));
    // Unlike the task search, the grid always uses fit times the largest magnitude.
    w.threshold = s.fit * PhaseSeekLargestMagnitude(re, im, s);
    if (form == SeekForm::Literal || form == SeekForm::LiteralPool) {
        LiteralScorer sc(re, im, w, form == SeekForm::LiteralPool);
        runGrid(sc, w, s, hooks, r);
    } else {
        RotationScorer sc(re, im, w, form == SeekForm::RotationPool);
        // Reports how many points survived the threshold filter.
        r.live_points = sc.livePoints();
        runGrid(sc, w, s, hooks, r);
    }
    return r;
}

std::vector<double> PhaseSeekAbsorption(const float* re, const float* im, std::size_t count, double bandwidth,
                                        const PhaseSeekSettings& s, double sweep, double delay_ms,
                                        double cterm) {
    // Returns the absorption over the whole window at a given sweep, delay in ms and angle in
    // radians; invalid settings give an empty vector.
    if (!PhaseSeekSettingsError(s, count).empty() || !(bandwidth > 0))
        return {};
    const std::size_t first = static_cast<std::size_t>(s.centre - s.lower);
    const std::size_t n = static_cast<std::size_t>(s.lower + s.upper);
    std::vector<double> phi(n), a(n);
    CalculateFirstOrderDelayAlt5(bandwidth, static_cast<int>(count), static_cast<int>(first),
                                 static_cast<int>(first + n), phi.data(), sweep, delay_ms * 0.001,
                                 s.final_frequency, s.initial_frequency, s.init_c, s.use_delay_f);
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k)
            a[k] = std::cos(phi[k] + cterm) * re[first + k] - std::sin(phi[k] + cterm) * im[first + k];
    });
    return a;
}

int CorrectRoll(double* y, std::size_t n, double hzppt) {
    // Returns 0 in every case; 10 or fewer points are left unchanged.
    if (n <= 10)
        return 0;
    std::vector<double> c(n, 0.0);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // An anchor is a strict local minimum below 1.
        if (!(y[k - 1] > y[k] && y[k + 1] > y[k] && y[k] < 1))
            continue;
        bool ok;
        if (y[k - 1] == 0)
            ok = hzppt >= 0.25; // the ratio is undefined
        else {
            const double ratio = y[k + 1] / y[k - 1];
            // The ratio of the two neighbours must lie in (-2, 2): neighbours 4 and 2 give 0.5 and
            // are accepted, while -1 and 3 give -3 and are rejected.
            ok = ratio > -2 && ratio < 2;
        }
        // Later, the first nonzero c sets the first anchor, but only a positive c ends a segment.
        if (ok)
            c[k] = y[k];
    }
    // Join the anchors by straight lines.
    std::size_t k = 1;
    while (k < n && c[k] == 0)
        ++k;
    std::size_t a = k;
    for (k = a + 1; k < n;) {
        if (c[k] > 0) {
            // Fills a to k - 1 along a line. With c[a] = 0.2, c[k] = 0.8 and k - a = 3, the values
            // are 0.2, 0.4, 0.6.
            for (std::size_t t = 0; t < k - a; ++t)
                c[a + t] = c[a] + t * (c[k] - c[a]) / static_cast<double>(k - a);
            a = k;
            k += 2;
        } else {
            ++k;
        }
    }
    // A 21-point average centred on i, for i from 10 to n - 11. c is updated in place, so each
    // average already includes the smoothed values before i, and the ends keep their joined
    // values.
    for (std::size_t i = 10; i + 11 <= n; ++i) {
        double sum = 0;
        for (std::size_t j = i - 10; j <= i + 10; ++j)
            sum += c[j];
        c[i] = sum / 21;
    }
    // Subtracts the baseline and clips the result at -150000; index 0 is never changed.
    for (std::size_t i = 1; i < n; ++i)
        y[i] = std::max(y[i] - c[i], -150000.0);
    return 0;
}

SeekWindow ExcitationWindow(double finalFrequency, double initialFrequency, double bandwidth,
                            std::size_t count) {
    // Truncates each frequency to a point index clamped to [0, count - 1], NaN giving 0, and
    // centres the window between the two. Example: with hzppt 10, frequencies 1005 and 2037 give
    // points 100 and 203, centre 151, lower 51 and upper 52.
    SeekWindow w;
    if (count == 0 || !(bandwidth > 0))
        return w;
    const double hzppt = bandwidth / static_cast<double>(count);
    auto point = [&](double f) {
        const double p = std::trunc(f / hzppt);
        if (!(p >= 0))
            return 0LL;
        if (p >= static_cast<double>(count))
            return static_cast<long long>(count) - 1;
        return static_cast<long long>(p);
    };
    const long long pf = point(finalFrequency), pi = point(initialFrequency);
    const long long hi = std::max(pf, pi), lo = std::min(pf, pi);
    w.centre = (lo + hi) / 2;
    w.lower = w.centre - lo;
    w.upper = hi - w.centre;
    return w;
}

SweepRange SweepRangeFromTimes(double finalFrequency, double initialFrequency, double longMs,
                               double shortMs) {
    const double df = finalFrequency - initialFrequency;
    // Divides the frequency span by each duration, converted to Hz/us; the short time comes first.
    // Example: a span of 1e6 Hz over 10 ms gives 100, and over 20 ms gives 50.
    return {df / (shortMs * 1e-3) / 1e6, df / (longMs * 1e-3) / 1e6};
}
