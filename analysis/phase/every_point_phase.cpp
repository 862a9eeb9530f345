/*
 * Searches for the zero-order angle theta that best phases a window once each point's own phase is
 * applied. EveryPointWindow applies the per-point phase once and keeps absorption a0 and
 * dispersion d0, so each trial only rotates those. runPasses scores a coarse pass and, when the
 * shortcut applies, a fine pass around the coarse best, reporting each trial to the observer if
 * one is given. OptimiseEveryPointLiteral recomputes every point's phase for every trial. rotate
 * writes absorption and dispersion at a given angle.
 */
#include "analysis/phase/every_point_phase.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<double> CoarseTrials(const EveryPointSettings& s) {
    std::vector<double> t;
    if (FinePassCount(s) > 0) {
        // With a fine pass, the coarse pass is ten trials from initial up to but not including
        // final_. Example: 0 to 3 gives 0, 0.3, ..., 2.7.
        for (int i = 0; i < 10; ++i)
            t.push_back(s.initial + i * (s.final_ - s.initial) / 10);
        return t;
    }
    for (int i = 0; i < s.steps; ++i)
        t.push_back(s.initial + i * s.step);
    return t;
}

int FinePassCount(const EveryPointSettings& s) {
    // Example: 100 steps with the shortcut give 20 fine trials; 50 steps or fewer give none.
    return s.shortcut && s.steps > 50 ? s.steps / 5 : 0;
}

std::vector<double> FineTrials(const EveryPointSettings& s, double best) {
    const int k = FinePassCount(s);
    std::vector<double> t;
    for (int i = 0; i < k; ++i)
        t.push_back(best - k * s.step / 2 + i * s.step);
    return t;
}

EveryPointWindow::EveryPointWindow(const double* re, const double* im, const double* first, std::size_t n,
                                   double fit, int method)
    : a0_(n), d0_(n), method_(method) {
    std::vector<float> power(n);
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t j = b; j < e; ++j) {
            // a0 + i d0 is the point rotated by its own phase, so a trial angle only rotates this
            // pair further.
            const double c = std::cos(first[j]), s = std::sin(first[j]);
            a0_[j] = c * re[j] - s * im[j];
            d0_[j] = c * im[j] + s * re[j];
            const float fr = static_cast<float>(re[j]), fi = static_cast<float>(im[j]);
            power[j] = fr * fr + fi * fi;
        }
    });
    const float pmax = n ? *std::max_element(power.begin(), power.end()) : 0.0f;
    // m_ is the largest magnitude, so the threshold is the fraction fit of the strongest point. An
    // empty window gives 0.
    m_ = std::sqrt(static_cast<double>(pmax));
    threshold_ = fit * m_;
    if (method_ == 0) {
        // Comparing power with fit^2 pmax selects the points whose magnitude exceeds the
        // threshold, with no square root per point.
        const double level = fit * fit * pmax;
        for (std::size_t j = 0; j < n; ++j)
            if (power[j] > level)
                strong_.push_back(j);
    }
}

double EveryPointWindow::score(double theta) const {
    const double c = std::cos(theta), s = std::sin(theta);
    // Method 0 sums the signed absorption of the strong points fixed in the constructor. Other
    // methods sum the squares of absorption values above the threshold, so which points count
    // changes with theta.
    if (method_ == 0) {
        double sum = 0;
        for (std::size_t j : strong_)
            sum += c * a0_[j] - s * d0_[j];
        return sum;
    }
    const double t = threshold_;
    return passes::orderedSum(0, a0_.size(), [&](std::size_t j) {
        const double a = c * a0_[j] - s * d0_[j];
        return a > t ? a * a : 0.0;
    });
}

std::vector<double> EveryPointWindow::scores(const std::vector<double>& thetas) const {
    std::vector<double> out(thetas.size(), 0.0);
    if (method_ == 0) {
        for (std::size_t m = 0; m < thetas.size(); ++m)
            out[m] = score(thetas[m]);
        return out;
    }
    // Up to kBatch angles share one pass over the window; each block's sums run in index order
    // and the blocks are added in order, so the result does not depend on the machine.
    constexpr std::size_t kBatch = 8;
    const std::size_t n = a0_.size(), blocks = (n + passes::kBlock - 1) / passes::kBlock;
    const double t = threshold_;
    for (std::size_t first = 0; first < thetas.size(); first += kBatch) {
        const std::size_t k = std::min(kBatch, thetas.size() - first);
        double c[kBatch] = {}, sn[kBatch] = {};
        for (std::size_t m = 0; m < k; ++m) {
            c[m] = std::cos(thetas[first + m]);
            sn[m] = std::sin(thetas[first + m]);
        }
        // Each block writes only its own kBatch slots, so no two tasks share a slot. Only the
        // first k slots of each block are added.
        std::vector<double> partial(blocks * kBatch, 0.0);
        auto block = [&](std::size_t b) {
            const std::size_t s0 = b * passes::kBlock, s1 = std::min(n, s0 + passes::kBlock);
            double acc[kBatch] = {};
            for (std::size_t j = s0; j < s1; ++j) {
                const double a0 = a0_[j], d0 = d0_[j];
                for (std::size_t m = 0; m < kBatch; ++m) {
                    const double a = c[m] * a0 - sn[m] * d0;
                    acc[m] += a > t ? a * a : 0.0;
                }
            }
            std::copy(acc, acc + kBatch, partial.begin() + static_cast<std::ptrdiff_t>(b * kBatch));
        };
        // Short windows run the blocks serially in the same order, which gives the same sums.
        if (n < passes::kParallelMinimum)
            for (std::size_t b = 0; b < blocks; ++b)
                block(b);
        else
            passes::runTasks(static_cast<int>(blocks), [&](int b) { block(static_cast<std::size_t>(b)); });
        for (std::size_t b = 0; b < blocks; ++b)
            for (std::size_t m = 0; m < k; ++m)
                out[first + m] += partial[b * kBatch + m];
    }
    return out;
}

void EveryPointWindow::rotate(double theta, float* absorption, float* dispersion) const {
    const double c = std::cos(theta), s = std::sin(theta);
    passes::forBlocks(0, a0_.size(), [&](std::size_t b, std::size_t e) {
        for (std::size_t j = b; j < e; ++j) {
            // Either output may be null to skip it. Dispersion is the imaginary part of the same
            // rotation.
            if (absorption)
                absorption[j] = static_cast<float>(c * a0_[j] - s * d0_[j]);
            if (dispersion)
                dispersion[j] = static_cast<float>(s * a0_[j] + c * d0_[j]);
        }
    });
}

namespace {

// `scoreAll` scores a pass's trials at once (they are all known before it starts).
template <class ScoreAll>
EveryPointResult runPasses(const EveryPointSettings& s, ScoreAll&& scoreAll,
                           const std::function<void(const EveryPointTrial&)>& observer) {
    EveryPointResult r;
    auto pass = [&](const std::vector<double>& trials, int p) {
        const std::vector<double> scored = scoreAll(trials);
        for (std::size_t m = 0; m < trials.size(); ++m) {
            EveryPointTrial t{p, static_cast<int>(m), trials[m], scored[m], false};
            // The strict comparison keeps the earliest of equal scores. improved marks each trial
            // that raised the best so far.
            if (t.score > r.best_score) {
                r.best_score = t.score;
                r.best = t.theta;
                t.improved = true;
            }
            ++r.trials;
            if (observer)
                observer(t);
        }
        r.last_pass_trials = static_cast<int>(trials.size());
    };
    pass(CoarseTrials(s), 0);
    // The fine pass is centred on the best from the coarse pass. last_pass_trials ends as the size
    // of the last pass run.
    if (FinePassCount(s) > 0)
        pass(FineTrials(s, r.best), 1);
    return r;
}

} // namespace

EveryPointResult OptimiseEveryPoint(const EveryPointWindow& w, const EveryPointSettings& s,
                                    const std::function<void(const EveryPointTrial&)>& observer) {
    return runPasses(
        s, [&](const std::vector<double>& thetas) { return w.scores(thetas); }, observer);
}

EveryPointResult OptimiseEveryPointLiteral(const double* re, const double* im, const double* first,
                                           std::size_t n, const EveryPointSettings& s) {
    float pmax = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const float fr = static_cast<float>(re[j]), fi = static_cast<float>(im[j]);
        pmax = std::max(pmax, fr * fr + fi * fi);
    }
    const double t = s.fit * std::sqrt(static_cast<double>(pmax));
    std::vector<double> a(n), d(n);
    auto score = [&](double theta) {
        double sum = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // The cosine and sine of theta plus each point's phase are recomputed for every trial,
            // serially, and no observer is passed.
            const double phi = theta + first[j];
            a[j] = std::cos(phi) * re[j] - std::sin(phi) * im[j];
            d[j] = std::cos(phi) * im[j] + std::sin(phi) * re[j];
            if (s.method != 0 && a[j] > t) {
                sum += a[j] * a[j];
            } else if (s.method == 0) {
                const float fr = static_cast<float>(re[j]), fi = static_cast<float>(im[j]);
                if (fr * fr + fi * fi > s.fit * s.fit * pmax)
                    sum += a[j];
            }
        }
        return sum;
    };
    return runPasses(s,
                     [&](const std::vector<double>& thetas) {
                         std::vector<double> out;
                         for (double theta : thetas)
                             out.push_back(score(theta));
                         return out;
                     },
                     {});
}

std::string FrameFileName(const std::string& base, int m) {
    // Four digits up to 9999; later frames carry all their digits, so none overwrites another.
    char suffix[32];
    // Negative frames are written as 0. Example: base run and frame 7 give run_0007.bmp, and frame
    // 12345 gives run_12345.bmp.
    std::snprintf(suffix, sizeof suffix, "_%04d.bmp", m < 0 ? 0 : m);
    return base + suffix;
}
