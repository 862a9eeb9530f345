#include "analysis/phase/zero_order_search.h"

#include "analysis/phase/angle_trials.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/signal/widest_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The positive and negative scores of m angles over one block of the window, into out[2j] and
// out[2j + 1]. Eight running sums per angle, sum l over the points k with k mod 8 = l, then
// added pairwise: the order is fixed, and every product is rounded on its own (this file is
// compiled without fused multiply-adds), so the AVX-512, AVX2 and plain copies give the same
// bits. The eight sums are one vector of eight doubles, which the narrower copies split; two
// angles share each load and conversion of the points.
using V8d = double __attribute__((vector_size(64)));
using V8f = float __attribute__((vector_size(32)));

struct AngleSums {
    V8d cv, sv, pos = {}, neg = {};

    AngleSums(double c, double s) : cv(V8d{} + c), sv(V8d{} + s) {}

    // By reference: a vector of eight doubles passes in other registers with AVX-512 than
    // without, and this helper is not one of the copies.
    void add(const V8d& a, const V8d& d, const V8d& tv, const V8d& ntv, const V8d& lv) {
        const V8d x = cv * a - sv * d, q = x * x;
        pos += x > tv ? q - lv : V8d{};
        neg += x < ntv ? q : V8d{};
    }

    // The sums of the points [k, len) after the vector part added to their lanes, then the lanes
    // pairwise.
    void finish(const float* A, const float* D, std::size_t k, std::size_t len, double t, double level,
                double* out) const {
        double p[8], n[8];
        for (int l = 0; l < 8; ++l) {
            p[l] = pos[l];
            n[l] = neg[l];
        }
        const double c = cv[0], s = sv[0];
        for (std::size_t l = 0; k < len; ++k, ++l) {
            const double v = c * static_cast<double>(A[k]) - s * static_cast<double>(D[k]);
            p[l] += v > t ? v * v - level : 0.0;
            n[l] += v < -t ? v * v : 0.0;
        }
        out[0] = ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + (p[6] + p[7]));
        out[1] = ((n[0] + n[1]) + (n[2] + n[3])) + ((n[4] + n[5]) + (n[6] + n[7]));
    }
};

WIDEST_VECTORS_AVX512 void scoreBlock(const float* A, const float* D, std::size_t len, const double* c,
                                      const double* s, std::size_t m, double t, double level, double* out) {
    const V8d tv = V8d{} + t, ntv = -tv, lv = V8d{} + level;
    const std::size_t whole = len / 8 * 8;
    auto load = [&](std::size_t k, V8d& a, V8d& d) {
        V8f af, df;
        std::memcpy(&af, A + k, sizeof af);
        std::memcpy(&df, D + k, sizeof df);
        a = __builtin_convertvector(af, V8d);
        d = __builtin_convertvector(df, V8d);
    };
    std::size_t j = 0;
    for (; j + 2 <= m; j += 2) {
        AngleSums u(c[j], s[j]), v(c[j + 1], s[j + 1]);
        for (std::size_t k = 0; k < whole; k += 8) {
            V8d a, d;
            load(k, a, d);
            u.add(a, d, tv, ntv, lv);
            v.add(a, d, tv, ntv, lv);
        }
        u.finish(A, D, whole, len, t, level, out + 2 * j);
        v.finish(A, D, whole, len, t, level, out + 2 * j + 2);
    }
    if (j < m) {
        AngleSums u(c[j], s[j]);
        for (std::size_t k = 0; k < whole; k += 8) {
            V8d a, d;
            load(k, a, d);
            u.add(a, d, tv, ntv, lv);
        }
        u.finish(A, D, whole, len, t, level, out + 2 * j);
    }
}

} // namespace

namespace {

// Points the window at the caller's arrays, or at its own.
void placeWindow(RotationWindow& w, float* absorption, float* dispersion) {
    if (absorption) {
        w.a0 = absorption + w.first;
    } else {
        resizeForOverwrite(w.ownA, w.count);
        w.a0 = w.ownA.data();
    }
    if (dispersion) {
        w.d0 = dispersion + w.first;
    } else {
        resizeForOverwrite(w.ownD, w.count);
        w.d0 = w.ownD.data();
    }
}

// Fills the window's values with fill(b, e) block by block and gathers the points whose
// magnitude can reach the threshold into liveA / liveD, in order: each block counts its points
// right after filling them, the counts give each block its place, and the blocks that have any
// copy theirs (in a spectrum of separate lines most have none, and are not read again). The
// margin keeps every point whose rotated value could round above the threshold. The points above
// `mark` (when above 0) are counted and listed the same way.
template <class Fill> void fillAndGather(RotationWindow& w, Fill&& fill, double mark = 0) {
    const double limit = w.threshold * w.threshold * (1 - 1e-9);
    const double markLimit = mark * mark;
    const std::size_t n = w.count;
    const std::size_t blocks = (n + passes::kBlock - 1) / passes::kBlock;
    std::vector<std::size_t> offset(blocks + 1, 0), markOffset(mark > 0 ? blocks + 1 : 0, 0);
    auto above = [&](std::size_t k) {
        const double a = w.a0[k], d = w.d0[k];
        return a * a + d * d > markLimit;
    };
    auto live = [&](std::size_t k) {
        const double a = w.a0[k], d = w.d0[k];
        return a * a + d * d > limit;
    };
    auto run = [&](auto&& body) {
        if (n < passes::kParallelMinimum)
            for (std::size_t b = 0; b < blocks; ++b)
                body(b);
        else
            passes::runTasks(static_cast<int>(blocks), [&](int b) { body(static_cast<std::size_t>(b)); });
    };
    run([&](std::size_t b) {
        const std::size_t first = b * passes::kBlock, last = std::min(n, first + passes::kBlock);
        fill(first, last);
        std::size_t c = 0;
        for (std::size_t k = first; k < last; ++k)
            c += live(k) ? 1 : 0;
        offset[b + 1] = c;
        if (mark > 0) {
            std::size_t m = 0;
            for (std::size_t k = first; k < last; ++k)
                m += above(k) ? 1 : 0;
            markOffset[b + 1] = m;
        }
    });
    if (mark > 0) {
        for (std::size_t b = 0; b < blocks; ++b)
            markOffset[b + 1] += markOffset[b];
        w.overMarked = markOffset[blocks] > RotationWindow::kMostMarked;
        if (!w.overMarked) {
            w.marked.resize(markOffset[blocks]);
            for (std::size_t b = 0; b < blocks; ++b)
                for (std::size_t k = b * passes::kBlock, at = markOffset[b]; at < markOffset[b + 1]; ++k)
                    if (above(k))
                        w.marked[at++] = w.first + k;
        }
    }
    for (std::size_t b = 0; b < blocks; ++b)
        offset[b + 1] += offset[b];
    if (offset[blocks] > n / 2) {
        w.gathered = false;
        return;
    }
    resizeForOverwrite(w.liveA, offset[blocks]);
    resizeForOverwrite(w.liveD, offset[blocks]);
    run([&](std::size_t b) {
        std::size_t at = offset[b];
        if (at == offset[b + 1])
            return;
        for (std::size_t k = b * passes::kBlock, e = std::min(n, k + passes::kBlock); k < e; ++k)
            if (live(k)) {
                w.liveA[at] = w.a0[k];
                w.liveD[at++] = w.d0[k];
            }
    });
}

} // namespace

RotationWindow BuildRotationWindow(const float* re, const float* im, const ChirpModel& model, double hzppt,
                                   std::size_t d, std::size_t e, double threshold, float* absorption,
                                   float* dispersion, double mark) {
    RotationWindow w;
    w.threshold = threshold;
    w.first = d + 1;
    if (e < d + 2)
        return w;
    w.count = e - 1 - d;
    placeWindow(w, absorption, dispersion);
    const ChirpRotation rotation(re, im, w.first, model, hzppt, 0.0, w.a0, w.d0);
    fillAndGather(w, [&](std::size_t b, std::size_t end) { rotation.apply(b, end); }, mark);
    return w;
}

RotationWindow BuildRotationWindow(const float* re, const float* im, const double* phase, std::size_t d,
                                   std::size_t e, double threshold) {
    RotationWindow w;
    w.threshold = threshold;
    w.first = d + 1;
    if (e < d + 2)
        return w;
    w.count = e - 1 - d;
    placeWindow(w, nullptr, nullptr);
    fillAndGather(w, [&](std::size_t b, std::size_t end) {
        const std::size_t at = w.first + b;
        ApplyPhaseArray(re + at, im + at, end - b, phase + at, 0.0, w.a0 + b, w.d0 + b);
    });
    return w;
}

void ApplyWindowAngle(const RotationWindow& w, double radians, float* absorption, float* dispersion) {
    const double c = std::cos(radians), s = std::sin(radians);
    passes::forBlocks(0, w.count, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
            const double a = w.a0[k], d = w.d0[k]; // read both before either is overwritten
            if (absorption)
                absorption[w.first + k] = static_cast<float>(c * a - s * d);
            if (dispersion)
                dispersion[w.first + k] = static_cast<float>(s * a + c * d);
        }
    });
}

void ScoreAngles(const RotationWindow& window, const std::vector<int>& angles,
                 std::vector<PhaseScores>& out) {
    const std::size_t m = angles.size();
    out.assign(m, PhaseScores{});
    const std::size_t count = window.gathered ? window.liveA.size() : window.count;
    if (count == 0 || m == 0)
        return;
    std::vector<double> c(m), s(m);
    for (std::size_t j = 0; j < m; ++j) {
        const double a = angles[j] * std::numbers::pi / 180;
        c[j] = std::cos(a);
        s[j] = std::sin(a);
    }
    const double t = window.threshold;
    const float* A = window.gathered ? window.liveA.data() : window.a0;
    const float* D = window.gathered ? window.liveD.data() : window.d0;
    const std::size_t blocks = (count + passes::kBlock - 1) / passes::kBlock;
    std::vector<double> partial(blocks * 2 * m, 0.0);
    auto block = [&](std::size_t b) {
        const std::size_t first = b * passes::kBlock, last = std::min(count, first + passes::kBlock);
        scoreBlock(A + first, D + first, last - first, c.data(), s.data(), m, t, window.level,
                   partial.data() + b * 2 * m);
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

ZeroOrderResult SearchZeroOrder(const AngleBatchScorer& scorer, bool fullScan) {
    ZeroOrderResult r;
    AngleScoreCache<PhaseScores> cache(scorer);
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
        const std::vector<int> all = AngleSteps(-180, 179, 1);
        for (int a : all) {
            const PhaseScores s = tryAngle(a, all);
            r.scan.push_back({a, s, s.positive != 0 ? s.negative / s.positive * 100 : 0.0});
        }
        return r;
    }
    const std::vector<int> coarse = AngleSteps(-180, 144, 36);
    for (int a : coarse)
        tryAngle(a, coarse);
    for (int a = r.best_degrees - 30; a <= r.best_degrees + 30; a += 5)
        tryAngle(a, AngleSteps(a, std::max(a, r.best_degrees + 30), 5));
    for (int a = r.best_degrees - 5; a <= r.best_degrees + 5; a += 1)
        tryAngle(a, AngleSteps(a, std::max(a, r.best_degrees + 5), 1));
    return r;
}
