#include "analysis/phase/manual_phase.h"

#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

double ManualPhaseAngle(const ManualPhaseTerms& t, std::size_t index) {
    const double i = static_cast<double>(index), r = t.reference, hz = t.hzppt;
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
    const double s = i < r ? -1.0 : 1.0;
    return t.a * h * h - s * t.b * g + t.c;
}

PhaseWindow ClampPointWindow(long long start, long long end, std::size_t count) {
    const long long n = static_cast<long long>(count);
    start = std::clamp(start, 0LL, n);
    end = std::clamp(end, start, n);
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
}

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
    passes::forBlocks(w.start, w.end, [&](std::size_t b, std::size_t e) {
        double next = ManualPhaseAngle(t, b);
        for (std::size_t i = b; i < e; ++i) {
            const double phi = next;
            const bool hasNext = i + 1 < w.end && i + 2 < count;
            if (i + 1 < w.end)
                next = ManualPhaseAngle(t, i + 1);
            phased[i] = static_cast<float>(re[i] * std::cos(phi) - im[i] * std::sin(phi));
            if (slope)
                slope[i] = static_cast<float>(hasNext ? phi - next : phi);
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
