#include "analysis/phase/joint_line_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using line_shape::cplx;

// Own points either side of a line that the fit takes, and how far (own points) a line's shape
// is followed into the points of its neighbours with its derivatives.
constexpr double kHalfWidth = 4, kReach = 48, kWidest = 64;
// A line that decays within the record is broad, and its tail falls only as (decay x L) /
// (2 pi distance) of its height: its value is followed for kTail x decay x L own points (where
// its tail is below a thousandth of its height), the derivatives within kReach.
constexpr double kTail = 160;
constexpr int kIterations = 40;
constexpr double kSettled = 1e-6, kSettledConstant = 1e-6;
// How far (rad) the fit may move the constant from where it started: further, it has left the
// lines it was given.
constexpr double kWander = 0.6;
// A line is added beside a fitted one when the points around it keep more than the noise leaves
// there: two close lines of unequal heights, or three in a row, merge into one maximum that the
// lines fitted one by one read as one line (or two), and the constant then leans by degrees. The
// line is taken when it lowers the misfit by more than kAddEvidence times the noise's power at a
// point (a line fitted to noise alone, three real parameters at a place chosen among a few,
// lowers it by some two to four times) and by more than kAddShare of the energy around the line
// (without noise, what the closed-form shapes leave is far less). At most kMostAdded lines.
constexpr double kAddEvidence = 12, kAddShare = 1e-9;
constexpr std::size_t kMostAdded = 8;

// Cholesky solve of the symmetric positive definite A x = b (A P x P, row-major); false when A
// is not positive definite.
bool choleskySolve(std::vector<double> A, std::vector<double>& b, std::size_t P) {
    for (std::size_t j = 0; j < P; ++j) {
        double d = A[j * P + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= A[j * P + k] * A[j * P + k];
        if (!(d > 0))
            return false;
        d = std::sqrt(d);
        A[j * P + j] = d;
        for (std::size_t i = j + 1; i < P; ++i) {
            double v = A[i * P + j];
            for (std::size_t k = 0; k < j; ++k)
                v -= A[i * P + k] * A[j * P + k];
            A[i * P + j] = v / d;
        }
    }
    for (std::size_t i = 0; i < P; ++i) {
        double v = b[i];
        for (std::size_t k = 0; k < i; ++k)
            v -= A[i * P + k] * b[k];
        b[i] = v / A[i * P + i];
    }
    for (std::size_t i = P; i-- > 0;) {
        double v = b[i];
        for (std::size_t k = i + 1; k < P; ++k)
            v -= A[k * P + i] * b[k];
        b[i] = v / A[i * P + i];
    }
    return true;
}

// Own points either side of a line that the fit takes: kHalfWidth, and for a line that decays
// within the record, whose width is decay x L / pi own points, some three half widths, over which
// it carries most of what it tells of its frequency and phase.
double halfWidth(double decay, double L) {
    return std::max(kHalfWidth, std::min(kWidest, decay * L / 2));
}

// A point a line reaches, and whether its derivatives are taken there.
struct Reached {
    std::size_t j;
    bool derivatives;
};

struct Problem {
    const JointSpectrum& s;
    const ChirpModel& model;
    std::vector<double> points;             // fitted points
    std::vector<cplx> x;                    // the spectrum there
    std::vector<std::vector<Reached>> near; // per line, the points it reaches
    std::vector<char> image;                // per line, its mirror image reaches the spectrum
    std::vector<std::size_t> first;         // per point, where its Jacobian columns start (and the end)

    std::vector<line_shape::Turns> turns;  // per fitted point, its factors of the line shapes
    std::vector<cplx> constant;             // per fitted point, the (windowed) constant's transform

    // Parameters: [C, (a, u, decay) per line].
    // The line's term at point k: a exp(-i (model(u) + C)) shape(u, decay, k), and, for a line
    // near zero or the Nyquist frequency, the mirror image of the real samples' negative
    // frequency, a exp(i (model(u) + C)) shape(-u, decay, k), whose tail reaches the line.
    //
    // With the record's mean taken off before the transform (and the window), each line near
    // zero also takes its share of the mean off: its samples' mean times the transform of the
    // (windowed) constant, shape(0, 0, k).
    //
    // What of the term does not depend on the point is made once per line.
    struct Term {
        double u, decay;
        bool image;
        cplx turn;                    // exp(-i (model(u) + C))
        line_shape::Turns own, mirror; // the line's and its mirror image's factors of their shapes
        cplx mean;                    // 2 / L times the line's samples' sum, turned; 0 without
    };

    Term term(double u, double decay, double C, bool withImage) const {
        const double phase = model.at(u * s.hzppt) + C;
        Term t{u, decay, withImage, std::polar(1.0, -phase), s.shape.line(u, decay), {}, cplx(0)};
        if (withImage) {
            t.mirror = s.shape.line(-u, decay);
            if (s.meanRemoved)
                t.mean = 2 / s.shape.L * t.turn *
                         line_shape::geometric(cplx(-decay, 2 * std::numbers::pi * u / s.shape.N), s.shape.L);
        }
        return t;
    }

    // The term at point k, whose factors are `at` and whose constant's transform `c`; `dC`
    // receives its derivative in C.
    cplx value(const Term& t, double k, const line_shape::Turns& at, cplx c, cplx* dC = nullptr) const {
        const cplx e = line_shape::times(t.turn, s.shape.at(t.u, t.decay, k, t.own, at));
        const cplx m =
            t.image ? line_shape::times(std::conj(t.turn), s.shape.at(-t.u, t.decay, k, t.mirror, at)) : cplx(0);
        cplx v = e + m, slope = cplx(0, 1) * (m - e);
        if (t.image && s.meanRemoved) {
            v -= t.mean.real() * c;
            slope -= t.mean.imag() * c;
        }
        if (dC)
            *dC = slope;
        return v;
    }

    // The term at fitted point j.
    cplx value(const Term& t, std::size_t j, cplx* dC = nullptr) const {
        return value(t, points[j], turns[j], constant[j], dC);
    }

    // The term at any point k of the spectrum, whose factors are `at`.
    cplx valueAt(const Term& t, double k, const line_shape::Turns& at) const {
        return value(t, k, at, t.image && s.meanRemoved ? s.shape.at(0, 0, k) : cplx(0));
    }

    double misfit(const std::vector<double>& p) const {
        const std::vector<cplx> r = residual(p);
        double sum = 0;
        for (const cplx& v : r)
            sum += std::norm(v);
        return sum;
    }

    std::vector<cplx> residual(const std::vector<double>& p) const {
        std::vector<cplx> r = x;
        const std::size_t K = (p.size() - 1) / 3;
        for (std::size_t i = 0; i < K; ++i) {
            const Term t = term(p[2 + 3 * i], p[3 + 3 * i], p[0], image[i]);
            for (const Reached& q : near[i])
                r[q.j] -= p[1 + 3 * i] * value(t, q.j);
        }
        return r;
    }

    // J^T J and J^T r at p (P = 1 + 3K); the misfit there.
    double normal(const std::vector<double>& p, std::vector<double>& JtJ, std::vector<double>& Jtr) const {
        const std::size_t K = (p.size() - 1) / 3, P = p.size(), M = points.size();
        // Per point, the nonzero columns (index, value), from first[j].
        std::vector<std::pair<std::size_t, cplx>> cols(first[M]);
        std::vector<std::size_t> count(M, 0);
        auto add = [&](std::size_t j, std::size_t column, cplx v) { cols[first[j] + count[j]++] = {column, v}; };
        std::vector<cplx> r = x, dC(M, 0.0);
        const double C = p[0];
        for (std::size_t i = 0; i < K; ++i) {
            const double a = p[1 + 3 * i], u = p[2 + 3 * i], g = p[3 + 3 * i];
            const double du = 1e-4 * s.shape.N / s.shape.L, dg = 1e-4 / s.shape.L;
            const bool im = image[i];
            const double lo = std::max(0.0, g - dg);
            const Term t = term(u, g, C, im), up = term(u + du, g, C, im), down = term(u - du, g, C, im),
                       wider = term(u, g + dg, C, im), narrower = term(u, lo, C, im);
            for (const Reached& q : near[i]) {
                const std::size_t j = q.j;
                cplx eC;
                const cplx e = value(t, j, &eC);
                r[j] -= a * e;
                if (!q.derivatives)
                    continue;
                dC[j] += a * eC;
                add(j, 1 + 3 * i, e);
                add(j, 2 + 3 * i, a * (value(up, j) - value(down, j)) / (2 * du));
                add(j, 3 + 3 * i, a * (value(wider, j) - value(narrower, j)) / (g + dg - lo));
            }
        }
        JtJ.assign(P * P, 0.0);
        Jtr.assign(P, 0.0);
        double sum = 0;
        for (std::size_t j = 0; j < M; ++j) {
            add(j, 0, dC[j]);
            sum += std::norm(r[j]);
            const auto* c = &cols[first[j]];
            for (std::size_t ia = 0; ia < count[j]; ++ia) {
                const auto& [a, va] = c[ia];
                Jtr[a] += (std::conj(va) * r[j]).real();
                for (std::size_t ib = 0; ib < count[j]; ++ib)
                    JtJ[a * P + c[ib].first] += (std::conj(va) * c[ib].second).real();
            }
        }
        return sum;
    }
};

// The problem of the lines in p (parameters [C, (a, u, decay) per line]): the points of the
// record's own transform within kHalfWidth of each line, and the points each line reaches;
// nothing when the points are too few for the parameters.
std::optional<Problem> makeProblem(const JointSpectrum& s, const ChirpModel& model,
                                   const std::vector<double>& p) {
    const double z = s.shape.N / s.shape.L;
    const long step = std::max(1L, std::lround(z));
    const std::size_t K = (p.size() - 1) / 3;
    Problem pr{s, model, {}, {}, {}, {}, {}, {}, {}};
    std::vector<long> ks;
    for (std::size_t i = 0; i < K; ++i) {
        const double u = p[2 + 3 * i], half = halfWidth(p[3 + 3 * i], s.shape.L) * z;
        const long first = static_cast<long>(std::ceil((u - half) / static_cast<double>(step))) * step;
        for (long k = std::max(0L, first); k <= u + half && k < static_cast<long>(s.n); k += step)
            ks.push_back(k);
    }
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    if (ks.size() < 3 * K + 2)
        return std::nullopt;
    for (long k : ks) {
        pr.points.push_back(static_cast<double>(k));
        pr.x.emplace_back(s.re[k], s.im[k]);
        pr.turns.push_back(s.shape.point(static_cast<double>(k)));
        pr.constant.push_back(s.meanRemoved ? s.shape.at(0, 0, static_cast<double>(k)) : cplx(0));
    }
    pr.near.resize(K);
    pr.image.resize(K);
    const double n = static_cast<double>(s.n);
    for (std::size_t i = 0; i < K; ++i) {
        const double u = p[2 + 3 * i], decay = p[3 + 3 * i];
        const double reach = std::max(kReach, 2 * halfWidth(decay, s.shape.L)) * z;
        const double tail = std::max(reach, kTail * decay * s.shape.L * z);
        pr.image[i] = std::min(u, n - u) < tail;
        for (std::size_t j = 0; j < pr.points.size(); ++j)
            if (const double apart = std::abs(pr.points[j] - u); apart <= tail)
                pr.near[i].push_back({j, apart <= reach});
    }
    // Three columns per line whose derivatives a point takes, and the constant's.
    std::vector<std::size_t> columns(pr.points.size(), 1);
    for (const std::vector<Reached>& reached : pr.near)
        for (const Reached& q : reached)
            columns[q.j] += q.derivatives ? 3 : 0;
    pr.first.assign(1, 0);
    for (std::size_t c : columns)
        pr.first.push_back(pr.first.back() + c);
    return pr;
}

// Levenberg-Marquardt from p; the misfit reached (not finite when the fit failed).
double levenbergMarquardt(const Problem& pr, std::vector<double>& p) {
    const std::size_t P = p.size(), K = (P - 1) / 3;
    std::vector<double> JtJ, Jtr;
    double misfit = pr.normal(p, JtJ, Jtr), mu = 1e-3;
    if (!std::isfinite(misfit))
        return misfit;
    for (int it = 0; it < kIterations; ++it) {
        bool taken = false;
        for (int tries = 0; tries < 8 && !taken; ++tries) {
            std::vector<double> A = JtJ, step_ = Jtr;
            for (std::size_t a = 0; a < P; ++a)
                A[a * P + a] *= 1 + mu;
            if (!choleskySolve(A, step_, P)) {
                mu *= 10;
                continue;
            }
            std::vector<double> q = p;
            for (std::size_t a = 0; a < P; ++a)
                q[a] += step_[a];
            for (std::size_t i = 0; i < K; ++i)
                q[3 + 3 * i] = std::max(0.0, q[3 + 3 * i]);
            const double m = pr.misfit(q);
            if (std::isfinite(m) && m < misfit) {
                // Done when the misfit no longer falls, or when it falls by a millionth and the
                // constant moved by a microradian: the fit then creeps along a narrow valley by
                // steps that turn the constant by less than a ten-thousandth of a degree.
                const bool done = misfit - m <= 1e-10 * misfit ||
                                  (misfit - m <= kSettled * misfit && std::abs(step_[0]) <= kSettledConstant);
                p = q;
                misfit = pr.normal(p, JtJ, Jtr);
                mu = std::max(1e-9, mu / 10);
                taken = true;
                if (done)
                    it = kIterations;
            } else {
                mu *= 10;
            }
        }
        if (!taken)
            break;
    }
    return misfit;
}

// The line, beside line i of the fit p, that best explains what the fit leaves near line i
// (within twice its half width, at least kHalfWidth and a half): the parameters with it added, or
// nothing when the best such line takes no more than the noise gives a line fitted to nothing.
std::optional<std::vector<double>> withLineBeside(const Problem& pr, const std::vector<double>& p,
                                                  std::size_t i, double noise) {
    const JointSpectrum& s = pr.s;
    const double z = s.shape.N / s.shape.L;
    const long step = std::max(1L, std::lround(z));
    const std::size_t K = (p.size() - 1) / 3;
    const double u = p[2 + 3 * i], decay = p[3 + 3 * i], C = p[0];
    const double range = std::max(kHalfWidth + 2.5, 2 * halfWidth(decay, s.shape.L));
    // What the fit leaves at the points of the record's own transform near line i.
    std::vector<double> ks;
    std::vector<cplx> r;
    double energy = 0;
    std::vector<Problem::Term> terms;
    for (std::size_t l = 0; l < K; ++l)
        terms.push_back(pr.term(p[2 + 3 * l], p[3 + 3 * l], C, pr.image[l]));
    const long from =
        std::max(0L, static_cast<long>(std::ceil((u - (range + kHalfWidth) * z) / step)) * step);
    std::vector<line_shape::Turns> at;
    for (long k = from; k <= u + (range + kHalfWidth) * z && k < static_cast<long>(s.n); k += step) {
        cplx v(s.re[k], s.im[k]);
        at.push_back(s.shape.point(static_cast<double>(k)));
        energy += std::norm(v);
        for (std::size_t l = 0; l < K; ++l)
            if (std::abs(p[2 + 3 * l] - static_cast<double>(k)) <=
                std::max(kReach, kTail * p[3 + 3 * l] * s.shape.L) * z)
                v -= p[1 + 3 * l] * pr.valueAt(terms[l], static_cast<double>(k), at.back());
        ks.push_back(static_cast<double>(k));
        r.push_back(v);
    }
    // The place, half a point and more from the line, whose line at the model's phase takes most
    // of what is left around it.
    double best = 0, bestU = 0, bestA = 0;
    for (double off = -range; off <= range; off += 0.5) {
        if (std::abs(off) < 0.5)
            continue;
        const double v = u + off * z;
        const Problem::Term t = pr.term(v, decay, C, false);
        double num = 0, den = 0;
        for (std::size_t j = 0; j < ks.size(); ++j) {
            if (std::abs(ks[j] - v) > kHalfWidth * z)
                continue;
            const cplx e = pr.valueAt(t, ks[j], at[j]);
            num += (std::conj(e) * r[j]).real();
            den += std::norm(e);
        }
        if (den > 0 && num > 0 && num * num / den > best) {
            best = num * num / den;
            bestU = v;
            bestA = num / den;
        }
    }
    if (best <= std::max(kAddEvidence * noise * noise, kAddShare * energy))
        return std::nullopt;
    std::vector<double> q = p;
    q.insert(q.end(), {bestA, bestU, decay});
    return q;
}

} // namespace

std::optional<double> JointConstant(const JointSpectrum& s, const std::vector<JointLine>& lines,
                                    double constant, const ChirpModel& model) {
    if (lines.empty() || s.n < 3 || model.fixed)
        return std::nullopt;
    std::vector<double> p{constant};
    for (const JointLine& l : lines)
        p.insert(p.end(), {l.amplitude, l.u, std::max(0.0, l.decay)});
    std::optional<Problem> pr = makeProblem(s, model, p);
    if (!pr)
        return std::nullopt;
    const double misfit = levenbergMarquardt(*pr, p);
    if (!std::isfinite(misfit))
        return std::nullopt;
    // Lines beside the fitted ones (each line looked beside once, the lines added among them),
    // taken one at a time where the fit leaves more than the noise.
    const double z = s.shape.N / s.shape.L;
    for (std::size_t added = 0, i = 0; added < kMostAdded && i < (p.size() - 1) / 3; ++i) {
        std::optional<std::vector<double>> q = withLineBeside(*pr, p, i, s.noise);
        if (!q)
            continue;
        std::optional<Problem> wider = makeProblem(s, model, *q);
        if (!wider)
            continue;
        std::vector<double> without = *q;
        without[without.size() - 3] = 0;
        const double before = wider->misfit(without);
        const double m = levenbergMarquardt(*wider, *q);
        const std::size_t K = (q->size() - 1) / 3;
        const double uNew = (*q)[2 + 3 * (K - 1)], uOld = (*q)[2 + 3 * i];
        const double range = std::max(kHalfWidth + 2.5, 2 * halfWidth((*q)[3 + 3 * i], s.shape.L)) + 1;
        const bool apart = std::abs(uNew - uOld) >= 0.2 * z && std::abs(uNew - uOld) <= range * z;
        if (std::isfinite(m) && apart && (*q)[1 + 3 * (K - 1)] > 0 &&
            before - m > std::max(kAddEvidence * s.noise * s.noise, kAddShare * before) &&
            std::abs(std::remainder((*q)[0] - constant, 2 * std::numbers::pi)) <= kWander) {
            p = std::move(*q);
            pr.emplace(std::move(*wider));
            ++added;
        }
    }
    if (!std::isfinite(p[0]) || std::abs(std::remainder(p[0] - constant, 2 * std::numbers::pi)) > kWander)
        return std::nullopt;
    return p[0];
}
