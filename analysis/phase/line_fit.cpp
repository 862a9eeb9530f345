#include "analysis/phase/line_fit.h"

#include "analysis/phase/joint_line_fit.h"
#include "analysis/phase/line_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

using line_shape::cplx;
using line_shape::LineShape;
constexpr double kPi = std::numbers::pi;
// Points either side of a maximum that its fit takes, in points of the record's own transform:
// the main lobe of a line and a point beyond it.
constexpr double kHalfWidth = 4;
// Simplex steps of the one- and the two-line fits.
constexpr int kStepsOne = 200, kStepsTwo = 400;
// A maximum is tried as two lines when one leaves more than this share of its energy (what the
// closed-form shapes leave of a lone line without noise is far less) and more than the noise
// alone leaves; two lines are taken when they leave at most half of what one leaves or little
// more than the noise does, when the second line takes more than the noise gives a line fitted
// to nothing (kEvidence times the noise's power at a point of the record's own transform), when
// they stand 0.3 to 2.5 points apart and add up in phase (within some 90 degrees once the model
// is taken off), as two lines of one constant do; two that nearly cancel are noise fitted. A
// weak line beside a strong one that is fitted as part of it turns the strong line's phase: the
// constant then leans by degrees.
// How far (in decay x L own points) a decaying line's tail is followed.
constexpr double kTail = 160;
// The most maxima fitted per line counted.
constexpr std::size_t kMostMaximaPerLine = 16;
// A maximum counts as a line's when it stands this many times the noise's root mean square
// magnitude out of the spectrum around it, looked at within kProminenceReach own points.
constexpr double kProminence = 3, kProminenceReach = 64;
// How far apart (in decay x L own points) a decaying line and its mirror image must stand for
// the image's flank, which falls as (decay x L) / (2 pi distance) of its height, to turn the
// line's phase read alone by less than a degree.
constexpr double kMirrorWidths = 10;
constexpr double kMisfitShare = 1e-4, kPairGain = 0.5, kNoiseLeft = 1.5, kEvidence = 3, kInPhase = 0.7;

template <int D> using Point = std::array<double, D>;

// Nelder-Mead simplex search of f from x0 with initial steps `step`, for `steps` iterations.
template <int D, class F> Point<D> simplex(F&& f, Point<D> x0, const Point<D>& step, int steps) {
    std::array<Point<D>, D + 1> p;
    std::array<double, D + 1> v;
    p.fill(x0);
    for (int i = 0; i < D; ++i)
        p[i + 1][i] += step[i];
    for (int i = 0; i <= D; ++i)
        v[i] = f(p[i]);
    for (int it = 0; it < steps; ++it) {
        std::array<int, D + 1> o;
        for (int i = 0; i <= D; ++i)
            o[i] = i;
        std::sort(o.begin(), o.end(), [&](int a, int b) { return v[a] < v[b]; });
        const auto P = p;
        const auto V = v;
        for (int i = 0; i <= D; ++i) {
            p[i] = P[o[i]];
            v[i] = V[o[i]];
        }
        Point<D> centre{};
        for (int i = 0; i < D; ++i)
            for (int j = 0; j < D; ++j)
                centre[j] += p[i][j] / D;
        auto along = [&](double t) {
            Point<D> q;
            for (int j = 0; j < D; ++j)
                q[j] = centre[j] + t * (p[D][j] - centre[j]);
            return q;
        };
        const Point<D> r = along(-1);
        const double fr = f(r);
        if (fr < v[0]) {
            const Point<D> e = along(-2);
            const double fe = f(e);
            p[D] = fe < fr ? e : r;
            v[D] = std::min(fe, fr);
        } else if (fr < v[D - 1]) {
            p[D] = r;
            v[D] = fr;
        } else {
            const Point<D> c = along(0.5);
            const double fc = f(c);
            if (fc < v[D]) {
                p[D] = c;
                v[D] = fc;
            } else {
                for (int i = 1; i <= D; ++i) {
                    for (int j = 0; j < D; ++j)
                        p[i][j] = p[0][j] + 0.5 * (p[i][j] - p[0][j]);
                    v[i] = f(p[i]);
                }
            }
        }
    }
    return p[static_cast<std::size_t>(std::min_element(v.begin(), v.end()) - v.begin())];
}

struct Fit {
    std::array<double, 2> u{};
    std::array<cplx, 2> c{};
    int lines = 0;
    double decay = 0, misfit = 0;
};

// The points [a, b] of the spectrum around one maximum, less the lines fitted before, in x,
// fitted as damped lines.
struct MaximumFit {
    const LineShape& shape;
    const std::vector<cplx>& x;
    long a, b;

    // The energy the lines at u[0 .. lines) with `decay` leave, their amplitudes (least squares)
    // in c.
    double misfit(const double* u, int lines, double decay, cplx* c) const {
        cplx g[2][33];
        const long m = b - a + 1;
        for (int i = 0; i < lines; ++i)
            for (long k = 0; k < m; ++k)
                g[i][k] = shape.at(u[i], decay, static_cast<double>(a + k));
        cplx M[2][2] = {}, r[2] = {};
        for (long k = 0; k < m; ++k) {
            for (int i = 0; i < lines; ++i) {
                r[i] += std::conj(g[i][k]) * x[k];
                for (int j = 0; j < lines; ++j)
                    M[i][j] += std::conj(g[i][k]) * g[j][k];
            }
        }
        if (lines == 1) {
            if (std::abs(M[0][0]) == 0)
                return HUGE_VAL;
            c[0] = r[0] / M[0][0];
        } else {
            const cplx det = M[0][0] * M[1][1] - M[0][1] * M[1][0];
            if (std::abs(det) <= 1e-12 * std::abs(M[0][0] * M[1][1]))
                return HUGE_VAL;
            c[0] = (M[1][1] * r[0] - M[0][1] * r[1]) / det;
            c[1] = (M[0][0] * r[1] - M[1][0] * r[0]) / det;
        }
        double left = 0;
        for (long k = 0; k < m; ++k) {
            cplx v = x[k];
            for (int i = 0; i < lines; ++i)
                v -= c[i] * g[i][k];
            left += std::norm(v);
        }
        return left;
    }

    Fit finish(Fit f) const {
        f.misfit = misfit(f.u.data(), f.lines, f.decay, f.c.data());
        return f;
    }

    Fit one(double at) const {
        const double N = shape.N, L = shape.L;
        cplx c[2];
        auto f = [&](const Point<2>& p) { return misfit(&p[0], 1, std::max(0.0, p[1]), c); };
        // From the best of a few decays: a line that dies away within a hundredth of the record
        // is a hundred times broader than one that does not.
        Point<2> start{at, 0};
        double least = f(start);
        for (double d : {3.0, 10.0, 30.0, 100.0, 300.0})
            if (const double v = f({at, d / L}); v < least) {
                least = v;
                start = {at, d / L};
            }
        const auto best = simplex<2>(f, start, {0.3 * N / L, std::max(2.0, start[1] * L / 3) / L}, kStepsOne);
        return finish({{best[0], 0}, {}, 1, std::max(0.0, best[1])});
    }

    Fit two(double at, double decay) const {
        const double L = shape.L, z = shape.N / L;
        cplx c[2];
        auto f = [&](const Point<3>& p) { return misfit(&p[0], 2, std::max(0.0, p[2]), c); };
        // The simplex starts from the best of a coarse grid of places and spacings: from a pair
        // placed symmetrically about the maximum it can settle on the wrong side of it.
        Point<3> start{at - 0.5 * z, at + 0.5 * z, decay};
        double least = HUGE_VAL;
        for (double off = -1.5; off <= 0.5; off += 0.25)
            for (double apart : {0.7, 1.0, 1.3}) {
                const Point<3> p{at + off * z, at + (off + apart) * z, decay};
                if (const double v = f(p); v < least) {
                    least = v;
                    start = p;
                }
            }
        const auto best = simplex<3>(f, start, {0.2 * z, 0.2 * z, 2 / L}, kStepsTwo);
        return finish({{best[0], best[1]}, {}, 2, std::max(0.0, best[2])});
    }
};

double power(const LineFitSpectrum& s, std::size_t k) {
    return static_cast<double>(s.re[k]) * s.re[k] + static_cast<double>(s.im[k]) * s.im[k];
}

} // namespace

std::optional<FittedConstant> ConstantFromFittedLines(const LineFitSpectrum& s,
                                                      const std::vector<std::size_t>& candidates,
                                                      double threshold, double noise, const ChirpModel& model,
                                                      double hzppt, std::size_t most) {
    if (s.n < 3 || s.samples < 2 || s.samples > 2 * s.n)
        return std::nullopt;
    const double N = 2.0 * static_cast<double>(s.n), L = static_cast<double>(s.samples), z = N / L;
    const long half = std::min(16L, std::lround(kHalfWidth * z));
    const double t2 = threshold * threshold;
    std::vector<std::size_t> maxima;
    for (std::size_t k : candidates) {
        if (k == 0 || k + 1 >= s.n)
            continue;
        const double p = power(s, k);
        if (p > t2 && p >= power(s, k - 1) && p > power(s, k + 1))
            maxima.push_back(k);
    }
    // A broad line just inside an end of the band, with the mirror image of a line near zero or
    // the Nyquist frequency beside it, can peak outside the band: where the spectrum still rises
    // at the band's first or last candidate, its maximum beyond is taken.
    if (!candidates.empty()) {
        const long limit = std::lround(kProminenceReach * z);
        for (long dir : {-1L, 1L}) {
            const long edge = static_cast<long>(dir < 0 ? candidates.front() : candidates.back());
            long k = edge;
            for (long j = edge + dir; std::abs(j - edge) <= limit && j >= 0 && j < static_cast<long>(s.n);
                 j += dir)
                if (power(s, static_cast<std::size_t>(j)) > power(s, static_cast<std::size_t>(k)))
                    k = j;
            if (k != edge && power(s, static_cast<std::size_t>(k)) > t2 &&
                std::find(maxima.begin(), maxima.end(), static_cast<std::size_t>(k)) == maxima.end())
                maxima.push_back(static_cast<std::size_t>(k));
        }
        std::sort(maxima.begin(), maxima.end());
    }
    // A maximum is a line's when it stands out of the spectrum around it by more than the noise
    // makes: the noise on the flank of a broad line (one that decays within the record) makes
    // maxima of its own, which the line explains once it is fitted, and which are not counted
    // as lines. Its prominence is its magnitude less the higher of the lowest magnitudes on
    // either side before the spectrum rises above it again (within kProminenceReach points of
    // the record's own transform); a side where the spectrum ends first does not count.
    const long walk = std::lround(kProminenceReach * z);
    auto lowestToward = [&](long k, long dir) {
        const double p = power(s, static_cast<std::size_t>(k));
        double lowest = p;
        for (long j = k + dir, steps = 0; steps < walk; j += dir, ++steps) {
            if (j < 0 || j >= static_cast<long>(s.n))
                return 0.0; // the spectrum ends before it rises again: that side does not count
            const double q = power(s, static_cast<std::size_t>(j));
            if (q > p)
                break;
            lowest = std::min(lowest, q);
        }
        return std::sqrt(lowest);
    };
    std::size_t dominant = 0;
    std::vector<std::size_t> lines;
    for (std::size_t k : maxima) {
        const double col =
            std::max(lowestToward(static_cast<long>(k), -1), lowestToward(static_cast<long>(k), 1));
        if (std::sqrt(power(s, k)) - col > kProminence * noise) {
            lines.push_back(k);
            ++dominant;
        }
    }
    maxima = std::move(lines);
    if (maxima.empty() || dominant > most)
        return std::nullopt;
    // The strongest first, each fitted on the spectrum less the lines fitted before it: a
    // maximum that those lines explain (a side lobe of an undecayed line in a zero-filled
    // spectrum, or the second maximum of a merged pair) leaves nothing above the threshold.
    std::sort(maxima.begin(), maxima.end(),
              [&](std::size_t i, std::size_t j) { return power(s, i) > power(s, j); });
    if (maxima.size() > kMostMaximaPerLine * most)
        maxima.resize(kMostMaximaPerLine * most);
    struct Line {
        double u, decay;
        cplx c;
    };
    std::vector<Line> fitted;
    const LineShape shape(N, L, s.halfHann);
    // The spectrum at k less the lines fitted so far (those within their reach of it: 64 points
    // of the record's own transform, and the tail of a line that decays within the record as
    // far as it stands above a thousandth of the line's height).
    auto left = [&](long k) {
        cplx v(s.re[k], s.im[k]);
        for (const Line& l : fitted)
            if (std::abs(l.u - static_cast<double>(k)) < std::max(64.0, kTail * l.decay * L) * z)
                v -= l.c * shape.at(l.u, l.decay, k);
        return v;
    };
    FittedConstant out;
    cplx sum = 0, sumClear = 0;
    std::vector<cplx> x;
    for (std::size_t k : maxima) {
        if (std::norm(left(static_cast<long>(k))) <= t2)
            continue;
        long a = 0, b = 0;
        double energy = 0;
        auto around = [&](long c) {
            a = std::max(0L, c - half);
            b = std::min(static_cast<long>(s.n) - 1, c + half);
            x.clear();
            energy = 0;
            for (long j = a; j <= b; ++j) {
                x.push_back(left(j));
                energy += std::norm(x.back());
            }
        };
        around(static_cast<long>(k));
        double at = static_cast<double>(k);
        Fit f = MaximumFit{shape, x, a, b}.one(at);
        // A line on the flank of a stronger one (a shoulder) makes its maximum points away from
        // its own frequency: its points are taken again around the frequency found.
        if ((f.u[0] < a || f.u[0] > b) && std::abs(f.u[0] - at) <= 2 * half) {
            around(std::lround(f.u[0]));
            at = f.u[0];
            f = MaximumFit{shape, x, a, b}.one(at);
        }
        const MaximumFit fit{shape, x, a, b};
        // The noise's power over the points fitted; z points of the zero-filled spectrum share
        // the noise of one point of the record's own transform.
        const double noiseEnergy = noise * noise * static_cast<double>(b - a + 1);
        if (f.misfit > std::max(kMisfitShare * energy, noiseEnergy)) {
            const Fit g = fit.two(at, f.decay);
            const cplx z0 = g.c[0] * std::polar(1.0, model.at(g.u[0] * hzppt));
            const cplx z1 = g.c[1] * std::polar(1.0, model.at(g.u[1] * hzppt));
            const double apart = std::abs(g.u[1] - g.u[0]) / z;
            const bool inside = std::min(g.u[0], g.u[1]) >= a && std::max(g.u[0], g.u[1]) <= b;
            const bool evident = f.misfit - g.misfit > kEvidence * noise * noise * z;
            const bool explains = g.misfit <= kPairGain * f.misfit || g.misfit <= kNoiseLeft * noiseEnergy;
            if (explains && evident && inside && apart >= 0.3 && apart <= 2.5 &&
                std::abs(z0 + z1) >= kInPhase * (std::abs(z0) + std::abs(z1))) {
                f = g;
                ++out.pairs;
            }
        }
        if (f.u[0] < a || f.u[0] > b)
            continue;
        for (int i = 0; i < f.lines; ++i) {
            // Weighted by the line's energy over the points fitted: its amplitude at the first
            // sample alone would weight a broad line, whose decay the noise leaves uncertain,
            // by that uncertainty.
            double energyOfShape = 0;
            for (long j = a; j <= b; ++j)
                energyOfShape += std::norm(shape.at(f.u[i], f.decay, j));
            const cplx c = f.c[i] * std::polar(1.0, model.at(f.u[i] * hzppt));
            sum += c * std::abs(c) * energyOfShape;
            // A line whose mirror image (of the real samples' negative frequency, about zero or
            // the Nyquist frequency) stands within some ten widths of it is fitted here without
            // that image, whose flank can turn its phase by tens of degrees: when the joint fit
            // (which models the images) fails from all the lines' readings, it starts again from
            // the other lines'.
            const double mirrorApart = 2 * std::min(f.u[i], static_cast<double>(s.n) - f.u[i]) / z;
            if (mirrorApart >= std::max(kProminenceReach, kMirrorWidths * f.decay * L))
                sumClear += c * std::abs(c) * energyOfShape;
            fitted.push_back({f.u[i], f.decay, f.c[i]});
            ++out.lines;
        }
    }

    if (sum == cplx(0) || !std::isfinite(sum.real()) || !std::isfinite(sum.imag()))
        return std::nullopt;
    // The lines' readings start the joint fit of the constant with all of them.
    double start = -std::arg(sum);
    std::vector<JointLine> joint;
    for (const Line& l : fitted)
        joint.push_back({l.u, l.decay, (l.c * std::polar(1.0, model.at(l.u * hzppt) + start)).real()});
    const JointSpectrum spectrum{s.re, s.im, s.n, shape, hzppt, noise, s.meanRemoved};
    std::optional<double> c = JointConstant(spectrum, joint, start, model);
    if (!c && sumClear != cplx(0) && sumClear != sum) {
        start = -std::arg(sumClear);
        for (std::size_t i = 0; i < fitted.size(); ++i)
            joint[i].amplitude = (fitted[i].c * std::polar(1.0, model.at(fitted[i].u * hzppt) + start)).real();
        c = JointConstant(spectrum, joint, start, model);
    }
    out.joint = c.has_value();
    out.degrees = std::remainder(c.value_or(start), 2 * kPi) * 180 / kPi;
    return out;
}
