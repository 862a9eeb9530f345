#include "analysis/phase/every_point_phase.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<double> CoarseTrials(const EveryPointSettings& s) {
    std::vector<double> t;
    if (FinePassCount(s) > 0) {
        for (int i = 0; i < 10; ++i)
            t.push_back(s.initial + i * (s.final_ - s.initial) / 10);
        return t;
    }
    for (int i = 0; i < s.steps; ++i)
        t.push_back(s.initial + i * s.step);
    return t;
}

int FinePassCount(const EveryPointSettings& s) {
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
            const double c = std::cos(first[j]), s = std::sin(first[j]);
            a0_[j] = c * re[j] - s * im[j];
            d0_[j] = c * im[j] + s * re[j];
            const float fr = static_cast<float>(re[j]), fi = static_cast<float>(im[j]);
            power[j] = fr * fr + fi * fi;
        }
    });
    const float pmax = n ? *std::max_element(power.begin(), power.end()) : 0.0f;
    m_ = std::sqrt(static_cast<double>(pmax));
    threshold_ = fit * m_;
    if (method_ == 0) {
        const double level = fit * fit * pmax;
        for (std::size_t j = 0; j < n; ++j)
            if (power[j] > level)
                strong_.push_back(j);
    }
}

double EveryPointWindow::score(double theta) const {
    const double c = std::cos(theta), s = std::sin(theta);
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

void EveryPointWindow::rotate(double theta, float* absorption, float* dispersion) const {
    const double c = std::cos(theta), s = std::sin(theta);
    passes::forBlocks(0, a0_.size(), [&](std::size_t b, std::size_t e) {
        for (std::size_t j = b; j < e; ++j) {
            if (absorption)
                absorption[j] = static_cast<float>(c * a0_[j] - s * d0_[j]);
            if (dispersion)
                dispersion[j] = static_cast<float>(s * a0_[j] + c * d0_[j]);
        }
    });
}

namespace {

template <class Score>
EveryPointResult runPasses(const EveryPointSettings& s, Score&& score,
                           const std::function<void(const EveryPointTrial&)>& observer) {
    EveryPointResult r;
    auto pass = [&](const std::vector<double>& trials, int p) {
        for (std::size_t m = 0; m < trials.size(); ++m) {
            EveryPointTrial t{p, static_cast<int>(m), trials[m], score(trials[m]), false};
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
    if (FinePassCount(s) > 0)
        pass(FineTrials(s, r.best), 1);
    return r;
}

} // namespace

EveryPointResult OptimiseEveryPoint(const EveryPointWindow& w, const EveryPointSettings& s,
                                    const std::function<void(const EveryPointTrial&)>& observer) {
    return runPasses(
        s, [&](double theta) { return w.score(theta); }, observer);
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
    return runPasses(s,
                     [&](double theta) {
                         double sum = 0;
                         for (std::size_t j = 0; j < n; ++j) {
                             const double phi = theta + first[j];
                             a[j] = std::cos(phi) * re[j] - std::sin(phi) * im[j];
                             d[j] = std::cos(phi) * im[j] + std::sin(phi) * re[j];
                             if (s.method == 0 ? false : a[j] > t)
                                 sum += a[j] * a[j];
                         }
                         return sum;
                     },
                     {});
}

std::string FrameFileName(const std::string& base, int m) {
    if (m > 9999 || m < 0)
        return base;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%04d.bmp", m);
    return base + suffix;
}
