#include "analysis/phase/manual_phase.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The formula with the side of the reference point given: s = -1 below it, +1 from it on.
double sidedAngle(const ManualPhaseTerms& t, double i, double s) {
    const double r = t.reference, hz = t.hzppt;
    double g = 0, h = 0;
    switch (t.mode) {
    case 1:
        g = i * hz;
        h = ((r + i) - t.delay_f) * hz - t.final_frequency;
        break;
    case 2:
        g = (i - r) * hz;
        h = ((r - i) - t.delay_f) * hz - t.final_frequency;
        break;
    case 3:
        g = i * hz;
        h = i * hz - t.delay_f - t.final_frequency;
        break;
    case 4:
        g = h = (i - r) * hz;
        break;
    default:
        g = h = (r - i) * hz;
        break;
    }
    return t.a * h * h - s * t.b * g + t.c;
}

} // namespace

double ManualPhaseAngle(const ManualPhaseTerms& t, std::size_t index) {
    const double i = static_cast<double>(index);
    return sidedAngle(t, i, i < t.reference ? -1.0 : 1.0);
}

PhaseWindow ClampPointWindow(long long start, long long end, std::size_t count) {
    const long long n = static_cast<long long>(count);
    start = std::clamp(start, 0LL, n);
    end = std::clamp(end, start, n);
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
}

namespace {

// Points [b, e) of one side of the reference point, where the phase is a quadratic in i. Each run
// of kRun points starts from the exact phase and its first two differences; kLanes interleaved
// rotations e^{i phi} then advance kLanes points a step by complex multiplications, independent of
// one another, so a handful of sines and cosines serve a whole run.
constexpr std::size_t kRun = 128;
constexpr std::size_t kLanes = 8;

void rotateQuadraticSpan(const float* re, const float* im, std::size_t count, const ManualPhaseTerms& t,
                         std::size_t windowEnd, std::size_t b, std::size_t e, double side, float* phased,
                         float* slope) {
    constexpr double L = static_cast<double>(kLanes);
    for (std::size_t r0 = b; r0 < e; r0 += kRun) {
        const std::size_t r1 = std::min(e, r0 + kRun);
        const double x = static_cast<double>(r0);
        const double p0 = sidedAngle(t, x, side), p1 = sidedAngle(t, x + 1, side),
                     p2 = sidedAngle(t, x + 2, side);
        const double d = p1 - p0, d2 = p2 - 2 * p1 + p0;
        // phi(k) = p0 + k d + k (k - 1) / 2 d2 for k = i - r0.
        auto phiAt = [&](double k) { return p0 + k * d + 0.5 * k * (k - 1) * d2; };
        double zr[kLanes], zi[kLanes], wr[kLanes], wi[kLanes];
        // Lane l starts at point r0 + l and steps by kLanes points: phi(k + L) - phi(k) =
        // L d + L (2k + L - 1) / 2 d2, which grows by L^2 d2 a step.
        for (std::size_t l = 0; l < kLanes; ++l) {
            const double k = static_cast<double>(l);
            const double ph = phiAt(k), step = L * d + 0.5 * L * (2 * k + L - 1) * d2;
            zr[l] = std::cos(ph);
            zi[l] = std::sin(ph);
            wr[l] = std::cos(step);
            wi[l] = std::sin(step);
        }
        const double ur = std::cos(L * L * d2), ui = std::sin(L * L * d2);
        std::size_t i = r0;
        for (; i + kLanes <= r1; i += kLanes) {
            for (std::size_t l = 0; l < kLanes; ++l) {
                phased[i + l] = static_cast<float>(re[i + l] * zr[l] - im[i + l] * zi[l]);
                const double nr = zr[l] * wr[l] - zi[l] * wi[l], ni = zr[l] * wi[l] + zi[l] * wr[l];
                zr[l] = nr;
                zi[l] = ni;
                const double vr = wr[l] * ur - wi[l] * ui, vi = wr[l] * ui + wi[l] * ur;
                wr[l] = vr;
                wi[l] = vi;
            }
        }
        for (std::size_t l = 0; i + l < r1; ++l)
            phased[i + l] = static_cast<float>(re[i + l] * zr[l] - im[i + l] * zi[l]);
        if (!slope)
            continue;
        for (std::size_t j = r0; j < r1; ++j) {
            const double k = static_cast<double>(j - r0), phi = phiAt(k);
            const bool hasNext = j + 1 < windowEnd && j + 2 < count;
            const double next = j + 1 < r1 ? phiAt(k + 1) : ManualPhaseAngle(t, j + 1);
            slope[j] = static_cast<float>(hasNext ? phi - next : phi);
        }
    }
}

} // namespace

void ApplyManualPhase(const float* re, const float* im, std::size_t count, const ManualPhaseTerms& t,
                      PhaseWindow w, float* phased, float* slope) {
    w.end = std::min(w.end, count);
    w.start = std::min(w.start, w.end);
    std::fill(phased, phased + w.start, 0.0f);
    std::fill(phased + w.end, phased + count, 0.0f);
    if (slope) {
        std::fill(slope, slope + w.start, 0.0f);
        std::fill(slope + w.end, slope + count, 0.0f);
    }
    // The sign s_i changes at the reference point: the two sides are separate quadratics.
    const std::size_t split = t.reference <= 0 ? 0
                                               : std::min(static_cast<std::size_t>(t.reference),
                                                          std::numeric_limits<std::size_t>::max());
    passes::forBlocks(w.start, w.end, [&](std::size_t b, std::size_t e) {
        if (split > b && split < e) {
            rotateQuadraticSpan(re, im, count, t, w.end, b, split, -1, phased, slope);
            rotateQuadraticSpan(re, im, count, t, w.end, split, e, 1, phased, slope);
        } else {
            rotateQuadraticSpan(re, im, count, t, w.end, b, e, b < split ? -1 : 1, phased, slope);
        }
    });
}

TermDigits SplitTermDigits(double value) {
    if (!std::isfinite(value))
        return {};
    const int s = value < 0 ? -1 : 1;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", std::fabs(value));
    // "I.ttt": the integer part (bounded to an int), then the three decimals.
    const char* dot = std::strchr(text, '.');
    TermDigits d;
    const double whole = std::strtod(text, nullptr);
    d.integer = s * static_cast<int>(std::min(std::floor(whole), 2147483647.0));
    if (dot && dot[1] && dot[2] && dot[3]) {
        d.tenths = s * (dot[1] - '0');
        d.hundredths = s * (dot[2] - '0');
        d.thousandths = s * (dot[3] - '0');
    }
    return d;
}

double JoinTermDigits(const TermDigits& d) {
    const long long thousandths =
        1000LL * d.integer + 100LL * d.tenths + 10LL * d.hundredths + static_cast<long long>(d.thousandths);
    return static_cast<double>(thousandths) / 1000.0;
}

bool ParseTypedNumber(const std::string& text, double& value) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (!*begin)
        return false;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool CursorSpan(double a, double b, std::size_t count, PointSpan& span) {
    if (count == 0 || !std::isfinite(a) || !std::isfinite(b))
        return false;
    const double lo = std::min(a, b), hi = std::max(a, b), last = static_cast<double>(count - 1);
    if (hi < 0 || lo > last)
        return false;
    span.first = static_cast<std::size_t>(std::ceil(std::max(lo, 0.0)));
    span.last = static_cast<std::size_t>(std::floor(std::min(hi, last)));
    return span.first <= span.last;
}

void ZeroSpan(float* data, std::size_t count, PointSpan span) {
    if (span.first >= count)
        return;
    std::fill(data + span.first, data + std::min(span.last + 1, count), 0.0f);
}

void NegateSamples(float* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        data[i] = -data[i];
}
