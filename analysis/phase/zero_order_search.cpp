#include "analysis/phase/zero_order_search.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

RotationWindow BuildRotationWindow(const float* re, const float* im, const ChirpModel& model, double hzppt,
                                   std::size_t d, std::size_t e, double threshold) {
    RotationWindow w;
    w.threshold = threshold;
    w.first = d + 1;
    if (e < d + 3)
        return w;
    const std::size_t count = e - 1 - w.first;
    w.a0.resize(count);
    w.d0.resize(count);
    ApplyChirpPhase(re, im, w.first, count, model, hzppt, 0.0, w.a0.data(), w.d0.data());
    return w;
}

RotationWindow BuildRotationWindow(const float* re, const float* im, const double* phase, std::size_t d,
                                   std::size_t e, double threshold) {
    RotationWindow w;
    w.threshold = threshold;
    w.first = d + 1;
    if (e < d + 3)
        return w;
    const std::size_t count = e - 1 - w.first;
    w.a0.resize(count);
    w.d0.resize(count);
    ApplyPhaseArray(re + w.first, im + w.first, count, phase + w.first, 0.0, w.a0.data(), w.d0.data());
    return w;
}

void ScoreAngles(const RotationWindow& window, const std::vector<int>& angles,
                 std::vector<PhaseScores>& out) {
    const std::size_t m = angles.size();
    out.assign(m, PhaseScores{});
    const std::size_t count = window.a0.size();
    if (count == 0 || m == 0)
        return;
    std::vector<double> c(m), s(m);
    for (std::size_t j = 0; j < m; ++j) {
        const double a = angles[j] * std::numbers::pi / 180;
        c[j] = std::cos(a);
        s[j] = std::sin(a);
    }
    const double t = window.threshold;
    const float* A = window.a0.data();
    const float* D = window.d0.data();
    const std::size_t blocks = (count + passes::kBlock - 1) / passes::kBlock;
    std::vector<double> partial(blocks * 2 * m, 0.0);
    auto block = [&](std::size_t b) {
        const std::size_t first = b * passes::kBlock, last = std::min(count, first + passes::kBlock);
        double* p = partial.data() + b * 2 * m;
        for (std::size_t j = 0; j < m; ++j) {
            const double cj = c[j], sj = s[j];
            double pos[4] = {0, 0, 0, 0}, neg[4] = {0, 0, 0, 0};
            std::size_t k = first;
            for (; k + 4 <= last; k += 4)
                for (int l = 0; l < 4; ++l) {
                    const double v = cj * A[k + l] - sj * D[k + l];
                    const double v2 = v * v;
                    pos[l] += v > t ? v2 : 0.0;
                    neg[l] += v < -t ? v2 : 0.0;
                }
            for (; k < last; ++k) {
                const double v = cj * A[k] - sj * D[k];
                pos[0] += v > t ? v * v : 0.0;
                neg[0] += v < -t ? v * v : 0.0;
            }
            p[2 * j] = (pos[0] + pos[1]) + (pos[2] + pos[3]);
            p[2 * j + 1] = (neg[0] + neg[1]) + (neg[2] + neg[3]);
        }
    };
    if (count < passes::kParallelMinimum / 4)
        for (std::size_t b = 0; b < blocks; ++b)
            block(b);
    else
        passes::runTasks(static_cast<int>(blocks), [&](int b) { block(static_cast<std::size_t>(b)); });
    for (std::size_t b = 0; b < blocks; ++b)
        for (std::size_t j = 0; j < m; ++j) {
            out[j].positive += partial[(b * m + j) * 2];
            out[j].negative += partial[(b * m + j) * 2 + 1];
        }
}

namespace {

// Scores by angle, fetched in batches.
class ScoreCache {
public:
    explicit ScoreCache(const AngleBatchScorer& scorer) : scorer_(scorer) {}

    // Scores `angle`; on a miss also scores `ahead` (angles likely needed next).
    PhaseScores at(int angle, const std::vector<int>& ahead) {
        if (auto it = known_.find(angle); it != known_.end())
            return it->second;
        std::vector<int> batch{angle};
        for (int a : ahead)
            if (a != angle && !known_.count(a))
                batch.push_back(a);
        std::vector<PhaseScores> scores;
        scorer_(batch, scores);
        for (std::size_t i = 0; i < batch.size(); ++i)
            known_[batch[i]] = scores[i];
        return known_[angle];
    }

private:
    const AngleBatchScorer& scorer_;
    std::map<int, PhaseScores> known_;
};

std::vector<int> steps(int from, int to, int step) {
    std::vector<int> v;
    for (int a = from; a <= to; a += step)
        v.push_back(a);
    return v;
}

} // namespace

ZeroOrderResult SearchZeroOrder(const AngleBatchScorer& scorer, bool fullScan) {
    ZeroOrderResult r;
    ScoreCache cache(scorer);
    auto tryAngle = [&](int a, const std::vector<int>& ahead) {
        const PhaseScores s = cache.at(a, ahead);
        r.tried.push_back(a);
        if (s.positive > r.best.positive) {
            r.best = s;
            r.best_degrees = a;
        }
        return s;
    };
    if (fullScan) {
        const std::vector<int> all = steps(-180, 179, 1);
        for (int a : all) {
            const PhaseScores s = tryAngle(a, all);
            r.scan.push_back({a, s, s.positive != 0 ? s.negative / s.positive * 100 : 0.0});
        }
        return r;
    }
    const std::vector<int> coarse = steps(-180, 144, 36);
    for (int a : coarse)
        tryAngle(a, coarse);
    for (int a = r.best_degrees - 30; a <= r.best_degrees + 30; a += 5)
        tryAngle(a, steps(a, std::max(a, r.best_degrees + 30), 5));
    for (int a = r.best_degrees - 5; a <= r.best_degrees + 5; a += 1)
        tryAngle(a, steps(a, std::max(a, r.best_degrees + 5), 1));
    return r;
}
