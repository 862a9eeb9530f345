#include "analysis/tools/thrash/cluster_fit.h"

#include "analysis/tools/thrash/averagine.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kScales = 11;

// The nearest integer of a point position, halves away from zero as llround; positions below
// zero read no data, so only those at or above it need the exact rule.
inline long long NearestPoint(double p) {
    if (!(p >= 0) || p > 9e15)
        return std::llround(p);
    const long long i = static_cast<long long>(p);
    return p - static_cast<double>(i) >= 0.5 ? i + 1 : i;
}

// The largest value over any run of points of a stretch of the data in constant time (a sparse
// table), for fits whose windows span many points. Runs outside the stretch are answered from
// the data directly; the answers are the data's own maxima either way.
class RangeMax {
public:
    RangeMax(const ClusterSignal& sig, long long lo, long long hi) : sig_(sig) {
        lo = std::max(0LL, lo);
        hi = std::min(static_cast<long long>(sig.count) - 1, hi);
        if (hi < lo)
            return;
        base_ = lo;
        const std::size_t n = static_cast<std::size_t>(hi - lo + 1);
        levels_.emplace_back(sig.data + lo, sig.data + hi + 1);
        for (std::size_t w = 2; w <= n; w *= 2) {
            const std::vector<float>& prev = levels_.back();
            std::vector<float> next(n - w + 1);
            for (std::size_t i = 0; i < next.size(); ++i)
                next[i] = std::max(prev[i], prev[i + w / 2]);
            levels_.push_back(std::move(next));
        }
    }
    // As ClusterSignal::maxOver: [first, last] clipped to the data, 0 when empty.
    float operator()(long long first, long long last) const {
        first = std::max(0LL, first);
        last = std::min(static_cast<long long>(sig_.count) - 1, last);
        if (first > last)
            return 0.0f;
        if (levels_.empty() || first < base_ || last >= base_ + static_cast<long long>(levels_[0].size()))
            return sig_.maxOver(first, last);
        const std::size_t len = static_cast<std::size_t>(last - first + 1);
        std::size_t k = 0;
        while ((std::size_t{2} << k) <= len)
            ++k;
        const std::vector<float>& level = levels_[k];
        const std::size_t a = static_cast<std::size_t>(first - base_);
        return std::max(level[a], level[a + len - (std::size_t{1} << k)]);
    }

private:
    const ClusterSignal& sig_;
    long long base_ = 0;
    std::vector<std::vector<float>> levels_;
};

double Harmonic(long long k) {
    double h = 0;
    for (long long i = 1; i <= k; ++i)
        h += 1.0 / static_cast<double>(i);
    return h;
}

} // namespace

double convert_FOM_to_RL(double F, int z) {
    switch (z) {
    case 1:
        return std::exp(-17.26 * std::pow(F, -1.6591));
    case 2:
        return std::exp(-19.504 * std::exp(-0.44115 * F));
    case 3:
        return std::exp(-73.032 * std::pow(F, -2.4782));
    case 4:
        return std::exp(-500 * std::pow(F, -3.4658));
    case 5:
        return std::exp(-27.37 * std::exp(-0.62158 * F));
    case 6:
        return std::exp(-1000 * std::pow(F, -4.2));
    case 7:
        return std::exp(-30 * std::exp(-0.65 * F));
    case 8:
        return std::exp(-17.028 * std::exp(-0.60405 * F));
    default:
        if (z >= 9 && z <= 15)
            return std::exp(-18.901 * std::exp(-0.58 * F));
        return std::exp(-6 * std::exp(-0.4 * F));
    }
}

double QuarterPointMz(const ClusterSignal& sig, double mz) {
    const long long p = PointTrunc(sig.axis.toPoint(mz));
    return 0.25 * (sig.axis.toMz(static_cast<double>(p - 1)) - sig.axis.toMz(static_cast<double>(p)));
}

struct ClusterFitPass::State {
    // The fit's inputs.
    double noise, noiseWidth, peakLevel;
    int z;
    double startMz, endMz;
    int count, simple;
    const double* theory;
    const ClusterSignal& sig;
    MatchLayout layout;
    bool summed, skipKnown;

    // What the positions share.
    long long ptEnd = 0;
    double step = 0;
    long long steps = 0; // 0: nothing to score
    int g = 0, h = 0;
    double B = 0, sp = 0, twoWidth = 0;

    // Each trial position is scored on its own; only the crediting depends on the order (a
    // later position on the same point replaces an earlier one only when better, and the
    // carried scale is the last one that qualified), so the scoring may run in any order.
    struct Position {
        bool scored = false;
        double fom = 0;
        bool setsScale = false; // a scale qualified: the carried scale becomes `scale`
        double scale = 0;
        double pH = 0;
    };
    std::vector<Position> positions;
    std::unique_ptr<RangeMax> table;
    std::vector<double> harmonic = std::vector<double>(1, 0.0);
    // With the peak test's outcome known beforehand: for each position, the isotopes that can
    // land on a point above the peak level (bit k of word k / 64), none for most positions.
    using IsotopeSet = std::array<std::uint64_t, (kDistributionSize + 63) / 64>;
    std::vector<IsotopeSet> candidate;

    State(double noise_, double noiseWidth_, double peakLevel_, int z_, double startMz_, double endMz_,
          int count_, int simple_, const double* theory_, const ClusterSignal& sig_, bool fast,
          const MatchLayout& layout_)
        : noise(noise_), noiseWidth(noiseWidth_), peakLevel(peakLevel_), z(z_), startMz(startMz_),
          endMz(endMz_), count(count_), simple(simple_), theory(theory_), sig(sig_), layout(layout_),
          summed(fast), skipKnown(fast || layout_.skipKnown) {}

    void prepare();
    float rangeMax(long long first, long long last) const {
        return table ? (*table)(first, last) : sig.maxOver(first, last);
    }
    void evaluate(long long si, Position& out) const;
    void credit(double* results) const;
};

void ClusterFitPass::State::prepare() {
    if (count <= 0 || z == 0)
        return;
    const ClusterAxis& ax = sig.axis;
    ptEnd = PointTrunc(ax.toPoint(layout.creditTopMz ? *layout.creditTopMz : endMz));
    const float Z = static_cast<float>(QuarterPointMz(sig, startMz));
    float stepF = Z <= 0.01f ? Z : 0.01f;
    if (stepF < 0.002f)
        stepF = 0.002f;
    step = layout.stepMz ? *layout.stepMz : stepF;
    if (!(step > 0))
        return;

    // Most abundant entry g (first of equal maxima), its value B, last kept entry h.
    const int n = DistributionLength(theory);
    if (n == 0 || endMz <= startMz)
        return;
    g = 0;
    for (int j = 1; j < n; ++j) {
        if (theory[j] > theory[g])
            g = j;
    }
    B = theory[g];
    h = n - 1;
    sp = kIsotopeSpacing / z;
    twoWidth = 2 * noiseWidth;

    steps = std::max(0LL, static_cast<long long>(std::ceil((endMz - startMz) / step)) + 1);
    positions.assign(static_cast<std::size_t>(steps), Position{});
    // Fits whose windows span more than a dozen points (a third of a spacing above four) read
    // them from a range-maximum table over the stretch the fit can reach (with a margin for the
    // point maps), which costs less than scanning them at every position; others read the data
    // directly.
    {
        const double perMz = std::fabs(ax.toPoint(startMz) - ax.toPoint(startMz + 1));
        if (skipKnown && sp * perMz / 3 > 4) {
            const long long a = PointTrunc(ax.toPoint(endMz + (h + 3) * sp));
            const long long b = PointTrunc(ax.toPoint(startMz - 3 * sp));
            const long long margin = std::llabs(b - a) / 20 + 16;
            table = std::make_unique<RangeMax>(sig, std::min(a, b) - margin, std::max(a, b) + margin);
        }
    }
    // The harmonic sums 1 + 1/2 + ... + 1/k of the threshold for the masses the positions can
    // have, summed once in the same order (the plain walk sums them at every position).
    if (skipKnown) {
        const double heaviest =
            std::max(std::fabs(sig.neutralMass(startMz, z)), std::fabs(sig.neutralMass(endMz, z)));
        const long long terms = std::min(static_cast<long long>(heaviest / 1000.0) + 2, 1LL << 16);
        for (long long i = 1; i <= terms; ++i)
            harmonic.push_back(harmonic.back() + 1.0 / static_cast<double>(i));
    }
    // Candidates for the peak test. A position passes only when one of its isotopes lands on a
    // point whose signal-to-noise exceeds the peak level; such points are few, so the fast form
    // finds, for each of them and each isotope, the trial positions that can land there (with a
    // margin of a point and a step) and tests only those, and only at those isotopes, exactly as
    // every position is tested at every isotope.
    if (skipKnown && peakLevel >= 0 && !((0.0 - noise) / twoWidth > peakLevel) && steps > 0) {
        candidate.assign(static_cast<std::size_t>(steps), IsotopeSet{});
        const long long hi = NearestPoint(ax.toPoint(startMz)) + 2;
        const long long lo = NearestPoint(ax.toPoint(endMz + h * sp)) - 2;
        for (long long q = std::max(0LL, std::min(lo, hi));
             q <= std::min<long long>(sig.count - 1, std::max(lo, hi)); ++q) {
            if (!((sig.data[q] - noise) / twoWidth > peakLevel))
                continue;
            const double a = ax.toMz(static_cast<double>(q) + 1.0), b = ax.toMz(static_cast<double>(q) - 1.0);
            const double mzLo = std::min(a, b), mzHi = std::max(a, b);
            for (int k = 0; k <= h; ++k) {
                const long long s0 = PointFloor((mzLo - k * sp - startMz) / step) - 1;
                const long long s1 = PointFloor((mzHi - k * sp - startMz) / step) + 2;
                for (long long si = std::max(0LL, s0); si <= std::min(steps - 1, s1); ++si)
                    candidate[static_cast<std::size_t>(si)][static_cast<std::size_t>(k / 64)] |=
                        std::uint64_t{1} << (k % 64);
            }
        }
    }
}

void ClusterFitPass::State::evaluate(long long si, Position& out) const {
    const IsotopeSet* possible = candidate.empty() ? nullptr : &candidate[static_cast<std::size_t>(si)];
    if (possible && !std::any_of(possible->begin(), possible->end(), [](std::uint64_t w) { return w != 0; }))
        return;
    const ClusterAxis& ax = sig.axis;
    const double e = startMz + static_cast<double>(si) * step;
    if (!(e < endMz))
        return;
    const double M = sig.neutralMass(e, z);

    // Peak test: one conversion per isotope before any fitting. Only whether the largest passes
    // matters, so the fast form stops at the first that does and tests only those that can.
    double bestSn = 0;
    for (int k = 0; k <= h; ++k) {
        if (possible && !((*possible)[static_cast<std::size_t>(k / 64)] >> (k % 64) & 1))
            continue;
        const double p = ax.toPoint(static_cast<float>(e + k * sp));
        const double sn = (sig.at(NearestPoint(p)) - noise) / twoWidth;
        bestSn = std::max(bestSn, sn);
        if (skipKnown && bestSn > peakLevel)
            break;
    }
    if (!(bestSn > peakLevel))
        return;

    // Point map over the cluster: a straight line from the monoisotopic point, or the
    // data's own m/z scale when the layout asks for it.
    const bool exact = layout.exactPoints;
    const long long ptMono = exact ? 0 : PointTrunc(ax.toPoint(e));
    double C = 0;
    if (exact) {
        // No straight line to lay.
    } else if (h > 0) {
        C = static_cast<double>(ptMono - PointTrunc(ax.toPoint(e + h * kLayoutSpacing / z))) /
            (h * kLayoutSpacing / z);
    } else {
        C = (ax.toPoint(e) - ax.toPoint(e + kLayoutSpacing / z)) / (kLayoutSpacing / z);
    }
    const auto P = [&](double x) {
        return exact ? ax.toPoint(x) : static_cast<double>(ptMono) - (x - e) * C;
    };
    const auto windowMax = [&](double x) {
        return static_cast<double>(rangeMax(PointTrunc(P(x + sp / 2)), PointTrunc(P(x - sp / 2))));
    };

    const double H = e + g * sp;
    double L = windowMax(H);
    if (g > 0)
        L = (windowMax(H - sp) + L + windowMax(H + sp)) / 3.0;
    const double J = (L - noise) / B;
    const long long harmonicTerms = static_cast<long long>(M / 1000.0);
    const double T = B * 0.1 *
                     (harmonicTerms >= 0 && harmonicTerms < static_cast<long long>(harmonic.size())
                          ? harmonic[static_cast<std::size_t>(harmonicTerms)]
                          : Harmonic(harmonicTerms));

    double js[kScales], pre[kScales], sumPeak[kScales] = {}, sumValley[kScales] = {}, pred[kScales] = {};
    const double d = sig.at(RoundHalfUp(P(e - sp))) - noise;
    for (int i = 0; i < kScales; ++i) {
        js[i] = J * (0.75 + 0.05 * i);
        pre[i] = (d / js[i]) * (d / js[i]);
    }
    double sumT = 0, sumTQ = 0, sumQ2 = 0, sumV2 = 0, tMax = 0;
    int used = 0;
    bool guard = false;
    for (int j = 0; j <= h; ++j) {
        const double t = theory[j];
        if (!(t >= T))
            continue;
        const double N = e + j * sp;
        const double x = P(N);
        const long long f = PointFloor(x);
        const double y0 = sig.at(f), y1 = sig.at(f + 1);
        const double Q = y0 + (x - static_cast<double>(f)) * (y1 - y0) - noise;
        const double V = rangeMax(PointTrunc(2 * P(N + sp / 2) - P(N + sp / 3)), PointTrunc(P(N + sp / 3)));
        if (j <= 1 && M < 1500 && Q / twoWidth < 1.5) {
            guard = true;
            break;
        }
        if (summed) {
            sumTQ += t * Q;
            sumQ2 += Q * Q;
            sumV2 += (V - noise) * (V - noise);
            tMax = std::max(tMax, t);
        } else {
            for (int i = 0; i < kScales; ++i) {
                const double s = 0.75 + 0.05 * i;
                const double r = t - Q / js[i];
                sumPeak[i] += r * r;
                if (!simple) {
                    const double v = (V - noise) / js[i];
                    sumValley[i] += v * v;
                }
                pred[i] = std::max(pred[i], J * t * s);
            }
        }
        sumT += t * t;
        ++used;
    }
    if (summed && used > 0) {
        // The same sums expanded: sum (t - cQ)^2 = sum t^2 - 2c sum tQ + c^2 sum Q^2 with
        // c = 1/(J s), so the isotopes are visited once instead of once per scale.
        for (int i = 0; i < kScales; ++i) {
            const double s = 0.75 + 0.05 * i;
            const double c = 1.0 / (J * s);
            sumPeak[i] = std::max(0.0, sumT - 2 * c * sumTQ + c * c * sumQ2);
            if (!simple)
                sumValley[i] = c * c * sumV2;
            pred[i] = std::max(0.0, J * tMax * s);
        }
    }

    double fom = 0;
    if (!guard && used > 0) {
        const double nEff = simple ? used : 2.0 * used + 1;
        double best = 0;
        for (int i = 0; i < kScales; ++i) {
            const double s = 0.75 + 0.05 * i;
            const double den = simple ? sumPeak[i] : sumPeak[i] + sumValley[i] + pre[i];
            const double score = nEff / den;
            if (score > best && pred[i] / twoWidth > peakLevel) {
                best = score;
                out.scale = s * J;
                out.setsScale = true;
            }
        }
        fom = std::max(0.0, best - nEff / sumT);
        // A residual sum of exactly 0 (a perfect fit) gives an infinite score: keep it as the
        // largest finite figure rather than losing it.
        if (std::isnan(fom))
            fom = 0;
        else if (std::isinf(fom))
            fom = 1e6;
    }

    out.scored = true;
    out.fom = fom;
    out.pH = ax.toPoint(H);
}

void ClusterFitPass::State::credit(double* results) const {
    std::fill(results, results + std::max(count, 0), 0.0);
    long long lastStored = 0;
    double carried = 0;
    for (const Position& pos : positions) {
        if (!pos.scored)
            continue;
        if (pos.setsScale)
            carried = pos.scale;
        const double fom = pos.fom;
        // Credit the point of the most abundant peak.
        double pH = pos.pH;
        if (RoundHalfUp(pH - static_cast<double>(ptEnd)) < 0)
            pH = static_cast<double>(ptEnd);
        if (pH - static_cast<double>(ptEnd) < count) {
            const long long r = RoundHalfUp(pH - static_cast<double>(ptEnd));
            const long long p = RoundHalfUp(pH);
            if (r < 0 || r >= count)
                continue;
            if (p == lastStored) {
                if (fom > results[r]) {
                    results[r] = fom;
                    results[r + count] = carried;
                }
            } else {
                results[r] = fom;
                results[r + count] = carried;
                lastStored = p;
            }
        }
    }
}

ClusterFitPass::ClusterFitPass(double noise, double noiseWidth, double peakLevel, int charge, double startMz,
                               double endMz, int count, int simple, const double* theory,
                               const ClusterSignal& signal, bool fast, const MatchLayout& layout)
    : s_(std::make_unique<State>(noise, noiseWidth, peakLevel, charge, startMz, endMz, count, simple, theory,
                                 signal, fast, layout)) {
    s_->prepare();
}

ClusterFitPass::~ClusterFitPass() = default;
ClusterFitPass::ClusterFitPass(ClusterFitPass&&) noexcept = default;

long long ClusterFitPass::positions() const {
    return s_->steps;
}

void ClusterFitPass::score(long long first, long long last) {
    first = std::max(0LL, first);
    last = std::min(s_->steps, last);
    for (long long si = first; si < last; ++si)
        s_->evaluate(si, s_->positions[static_cast<std::size_t>(si)]);
}

void ClusterFitPass::credit(double* results) const {
    s_->credit(results);
}

void match(double noise, double noiseWidth, double peakLevel, int z, double startMz, double endMz, int count,
           int simple, const double* theory, const ClusterSignal& sig, double* results, bool fast,
           const MatchLayout& layout) {
    ClusterFitPass pass(noise, noiseWidth, peakLevel, z, startMz, endMz, count, simple, theory, sig, fast,
                        layout);
    const long long steps = pass.positions();
    if ((fast || layout.onWorkers) && steps >= 256) {
        constexpr long long kChunk = 64;
        passes::runTasks(static_cast<int>((steps + kChunk - 1) / kChunk),
                         [&](int c) { pass.score(c * kChunk, (c + 1) * kChunk); });
    } else {
        pass.score(0, steps);
    }
    pass.credit(results);
}
