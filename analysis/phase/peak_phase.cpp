/*
 * Finds, for single spectral lines, the zero-order angle that makes each absorption line tallest,
 * and turns several such angles into a phase line. OptimisePeakPhase rotates the three points
 * around a line's centre by each angle from TrialAngles and scores them with ParabolaApex.
 * RefinedRange then narrows the search around the winner. UnwrapAngles orders per-line angles by
 * frequency and removes whole turns so that FitPhaseLine can fit a straight line. PeakPointNear
 * and PresetLinePoint pick the line point the search starts from.
 */
#include "analysis/phase/peak_phase.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

std::vector<double> TrialAngles(double initial, double step, int steps) {
    // A negative step count is clamped to 0, giving an empty list.
    std::vector<double> out(static_cast<std::size_t>(std::max(steps, 0)));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = initial + static_cast<double>(i) * step;
    return out;
}

double ParabolaApex(double ym, double y0, double yp) {
    // y = a0 + a1 x + a2 x^2 through x = -1, 0, 1.
    const double a0 = y0, a1 = (yp - ym) / 2, a2 = (yp + ym) / 2 - y0;
    // !(a2 < 0) also rejects a NaN curvature, and a flat or upward parabola has no apex, so it
    // scores 0. For ym = 1, y0 = 3, yp = 2: a1 = 0.5, a2 = -1.5, xv = 1/6, and the apex is about
    // 3.042.
    if (!(a2 < 0))
        return 0;
    const double xv = -a1 / (2 * a2);
    if (xv < -1 || xv > 1)
        return 0;
    return a0 + a1 * xv + a2 * xv * xv;
}

std::optional<PeakPhaseResult> OptimisePeakPhase(const float* re, const float* im, std::size_t count,
                                                 double hzppt, double frequency,
                                                 const std::vector<double>& angles) {
    if (!(hzppt > 0) || !std::isfinite(frequency))
        return std::nullopt;
    const double c = std::round(frequency / hzppt);
    // The centre needs a neighbour on each side, so it must lie in [1, count - 2]. For example,
    // 1000 Hz at hzppt 10 gives point 100.
    if (c < 1 || c > static_cast<double>(count) - 2)
        return std::nullopt;
    PeakPhaseResult r;
    r.centre = static_cast<std::size_t>(c);
    r.scores.reserve(angles.size());
    for (double theta : angles) {
        const double cs = std::cos(theta), sn = std::sin(theta);
        auto a = [&](std::size_t j) { return cs * re[j] - sn * im[j]; };
        const double score = ParabolaApex(a(r.centre - 1), a(r.centre), a(r.centre + 1));
        r.scores.push_back(score);
        // best_score starts at 0 and the comparison is strict, so only a positive score replaces
        // it, and the first of several equal scores stays.
        if (score > r.best_score) {
            r.best_score = score;
            r.best_angle = theta;
        }
    }
    return r;
}

AngleRange RefinedRange(double initialRad, double finalRad, double bestRad) {
    // Taking a twentieth of the old width on each side gives a range a tenth as wide. A 0..pi
    // search with best 1 rad gives 1 +- pi/20, about 48.3 to 66.3 degrees.
    const double x = std::fabs(finalRad - initialRad) / 20;
    const double toDeg = 180 / std::numbers::pi;
    return {(bestRad - x) * toDeg, (bestRad + x) * toDeg};
}

AngleCurve UnwrapAngles(const std::vector<double>& angles, const std::vector<double>& frequencies) {
    const std::size_t n = std::min(angles.size(), frequencies.size());
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps angles of equal frequency in their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return frequencies[a] < frequencies[b]; });
    AngleCurve c;
    constexpr double turn = 2 * std::numbers::pi;
    for (std::size_t k : order) {
        double a = angles[k];
        if (!c.angles.empty())
            a -= turn * std::round((a - c.angles.back()) / turn);
        c.frequencies.push_back(frequencies[k]);
        c.angles.push_back(a);
    }
    return c;
}

std::optional<PhaseLine> FitPhaseLine(const AngleCurve& curve) {
    const std::size_t n = curve.angles.size();
    if (n < 2)
        return std::nullopt;
    double mf = 0, ma = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mf += curve.frequencies[i];
        ma += curve.angles[i];
    }
    mf /= static_cast<double>(n);
    ma /= static_cast<double>(n);
    double sff = 0, sfa = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sff += (curve.frequencies[i] - mf) * (curve.frequencies[i] - mf);
        sfa += (curve.frequencies[i] - mf) * (curve.angles[i] - ma);
    }
    // sff is 0 when all frequencies are equal, and then no slope exists.
    if (!(sff > 0))
        return std::nullopt;
    PhaseLine l;
    l.first = sfa / sff;
    l.zero = ma - l.first * mf;
    return l;
}

std::size_t PeakPointNear(const float* re, const float* im, std::size_t count, std::size_t point) {
    if (count == 0)
        return 0;
    auto power = [&](std::size_t k) {
        return static_cast<double>(re[k]) * re[k] + static_cast<double>(im[k]) * im[k];
    };
    std::size_t k = std::min(point, count - 1);
    // Climbs uphill, trying the upper neighbour first and then the lower. Each step strictly
    // raises the power, so the loop ends at a local maximum.
    for (;;) {
        if (k + 1 < count && power(k + 1) > power(k))
            ++k;
        else if (k > 0 && power(k - 1) > power(k))
            --k;
        else
            return k;
    }
}

std::optional<std::size_t> PresetLinePoint(const float* re, const float* im, std::size_t start,
                                           std::size_t end, double cursor) {
    if (end <= start)
        return std::nullopt;
    // The cursor is made relative to the window for PeakPointNear, whose result stays inside the
    // window and is shifted back by start.
    if (std::isfinite(cursor) && cursor >= static_cast<double>(start) && cursor < static_cast<double>(end))
        return start + PeakPointNear(re + start, im + start, end - start,
                                     static_cast<std::size_t>(std::lround(cursor)) - start);
    auto power = [&](std::size_t k) {
        return static_cast<double>(re[k]) * re[k] + static_cast<double>(im[k]) * im[k];
    };
    std::optional<std::size_t> best;
    double top = 0;
    // Only points with both neighbours inside the window qualify, so the window's first and last
    // points are never picked.
    for (std::size_t k = start + 1; k + 1 < end; ++k) {
        const double p = power(k);
        if (p > power(k - 1) && p > power(k + 1) && (!best || p > top)) {
            top = p;
            best = k;
        }
    }
    return best;
}
