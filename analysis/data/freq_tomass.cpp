/*
 * Converts frequencies to m/z with the record's calibration coefficients, choosing the formula by
 * calibration law and source kind. Results that are negative or infinite, or come from a zero
 * frequency, become a fixed out-of-range value.
 */
#include "analysis/data/freq_tomass.h"

#include <cmath>

namespace {
constexpr double kOutOfRange = 100000.0;

double quadraticRoot(double f, const SpectrumRecord &r) {
    const double A = r.cal_a, B = r.cal_b, C = r.cal_c;
    const double s = std::sqrt(A * A - 4 * C * (B - f));
    // These are the two roots of (B − f)·x² + A·x + C = 0. root_sign 0 takes the −√ root, and any
    // other value takes the +√ root.
    return r.root_sign == 0 ? (-A - s) / (2 * (B - f)) : (s - A) / (2 * (B - f));
}

// A negative m/z, or the infinite or undefined one of a zero frequency, is out of range.
double sentinel(double m, double f) {
    return m < 0 || std::isinf(m) || f == 0 ? kOutOfRange : m;
}
} // namespace

void Freq_tomass(const double *frequencies, double *mz, int count, const SpectrumRecord &r) {
    const double A = r.cal_a, B = r.cal_b, C = r.cal_c, Vt = std::fabs(r.trap_voltage);
    for (int i = 0; i < count; ++i) {
        const double f = frequencies[i];
        switch (r.cal_law) {
        case CAL_STANDARD:
        case CAL_WALKING:
        case CAL_WALKING_2:
            if (r.source_kind == SOURCE_BRUKER)
                mz[i] = C == 0 ? A / (f + B) : quadraticRoot(f, r);
            else
                mz[i] = sentinel(A / f + B * Vt / (f * f), f);
            break;
        case CAL_QUADRATIC_ROOT:
            mz[i] = quadraticRoot(f, r);
            break;
        case CAL_THREE_TERM:
            mz[i] = sentinel(A + B / f + C * Vt / (f * f), f);
            break;
        default:
            return;
        }
    }
}
