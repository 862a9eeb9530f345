// Weak stand-ins for the point, frequency and m/z conversions, so this branch links before the
// conversions themselves are merged; the real definitions override them. Remove on merge.
#include "analysis/workbench/conversions.h"

#include <cmath>

namespace {

// Spacing is bandwidth/point_count. Mode 1 counts up from the reference frequency, mode 2 centres
// the band on it, mode 3 counts down from it, and any other mode starts at 0 Hz. Example:
// bandwidth 1000, 100 points, mode 2 and reference 5000 take point 10 to 100 − 500 + 5000 = 4600
// Hz.
double freqOf(double i, const SpectrumRecord& r) {
    const double d = r.bandwidth / r.point_count;
    switch (r.detect_mode) {
    case 1: return i * d + r.reference_frequency;
    case 2: return i * d - r.bandwidth / 2 + r.reference_frequency;
    case 3: return r.reference_frequency - i * d;
    default: return i * d;
    }
}

// The exact inverse of freqOf for each mode, so 4600 Hz in the example above returns point 10.
double pointOf(double f, const SpectrumRecord& r) {
    const double d = r.bandwidth / r.point_count;
    switch (r.detect_mode) {
    case 1: return (f - r.reference_frequency) / d;
    case 2: return (f + r.bandwidth / 2 - r.reference_frequency) / d;
    case 3: return (r.reference_frequency - f) / d;
    default: return f / d;
    }
}

double massOf(double f, const SpectrumRecord& r) {
    const double v = std::fabs(r.trap_voltage);
    double m;
    // Law 3 is the three-term form a + b/f + c|Vt|/f².
    if (r.cal_law == 3)
        m = r.cal_a + r.cal_b / f + r.cal_c * v / (f * f);
    else if (r.source_kind == 2 && r.cal_c == 0)
        return r.cal_a / (f + r.cal_b);
    else
        m = r.cal_a / f + r.cal_b * v / (f * f);
    // A negative or non-finite m/z, for example from f = 0, becomes 100000.
    return (m < 0 || !std::isfinite(m)) ? 100000.0 : m;
}

double freqOfMass(double m, const SpectrumRecord& r) {
    const double v = std::fabs(r.trap_voltage);
    // Solves (m − a)f² − b f − c|Vt| = 0 for its + root. fmax keeps the square root real when the
    // discriminant is negative.
    if (r.cal_law == 3)
        return (r.cal_b + std::sqrt(std::fmax(0, r.cal_b * r.cal_b + 4 * (m - r.cal_a) * v * r.cal_c))) /
               (2 * (m - r.cal_a));
    if (r.source_kind == 2 && r.cal_c == 0)
        return r.cal_a / m - r.cal_b;
    // The same root for the standard law, with cal_a as a and cal_b|Vt| as the constant term.
    return (r.cal_a + std::sqrt(std::fmax(0, r.cal_a * r.cal_a + 4 * m * v * r.cal_b))) / (2 * m);
}

} // namespace

__attribute__((weak)) void Pt_tofreq(const double* p, double* f, int n, const SpectrumRecord& r) {
    for (int i = 0; i < n; ++i)
        f[i] = freqOf(p[i], r);
}
__attribute__((weak)) void Freq_topt(const double* f, double* p, int n, const SpectrumRecord& r) {
    for (int i = 0; i < n; ++i)
        p[i] = pointOf(f[i], r);
}
__attribute__((weak)) void Pt_tomass(const double* p, double* m, int n, const SpectrumRecord& r) {
    for (int i = 0; i < n; ++i)
        m[i] = massOf(freqOf(p[i], r), r);
}
__attribute__((weak)) void Mass_topt(const double* m, double* p, int n, const SpectrumRecord& r) {
    for (int i = 0; i < n; ++i)
        p[i] = pointOf(freqOfMass(m[i], r), r);
}
__attribute__((weak)) double SPt_tomass(double p, const SpectrumRecord& r) { return massOf(freqOf(p, r), r); }
__attribute__((weak)) double SMass_toPt(double m, const SpectrumRecord& r) {
    // Negative positions are raised to 0.
    return std::fmax(0, pointOf(freqOfMass(m, r), r));
}
__attribute__((weak)) double One_pt_tomass(double p, const SpectrumRecord& r) { return massOf(freqOf(p, r), r); }
__attribute__((weak)) double One_mass_topt(double m, const SpectrumRecord& r) {
    return pointOf(freqOfMass(m, r), r);
}
