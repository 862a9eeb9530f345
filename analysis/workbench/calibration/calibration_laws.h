// The calibration laws and the point/frequency axis of a record, as small value types with
// inline evaluation, shared by every conversion routine. The routines differ only in how they
// clamp out-of-range results; that is a policy passed in, not a copy of the law.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <cmath>

namespace callaw {

// m/z given to points whose law result is negative or undefined (infinite or NaN): far
// outside any displayed range.
inline constexpr double kOffScaleMz = 100000.0;

// Frequency of a fractional data point and back, by the record's detect mode.
struct FrequencyAxis {
    int mode = DETECT_DIRECT;
    double step = 0; // bandwidth / point_count, Hz per point
    double half_bw = 0;
    double f0 = 0; // reference frequency

    explicit FrequencyAxis(const SpectrumRecord& r)
        : mode(r.detect_mode), step(r.bandwidth / r.point_count), half_bw(r.bandwidth / 2),
          f0(r.reference_frequency) {}

    double toFrequency(double i) const {
        switch (mode) {
        case DETECT_POSITIVE_HETERODYNE:
            return i * step + f0;
        case DETECT_CENTRED_HETERODYNE:
            return i * step - half_bw + f0;
        case DETECT_NEGATIVE_HETERODYNE:
            return f0 - i * step;
        default:
            return i * step; // direct, and any unknown mode
        }
    }
    double toPoint(double f) const {
        switch (mode) {
        case DETECT_POSITIVE_HETERODYNE:
            return (f - f0) / step;
        case DETECT_CENTRED_HETERODYNE:
            return (f + half_bw - f0) / step;
        case DETECT_NEGATIVE_HETERODYNE:
            return (f0 - f) / step;
        default:
            return f / step;
        }
    }
};

// How a routine treats results outside the law's range.
struct MassPolicy {
    // Bruker root with root_sign != 0: results below 1.0 are raised to 1.0.
    bool raise_bruker_root_to_one = false;
    // Negative results of the Bruker forms and of the quadratic law become kOffScaleMz
    // (the standard and three-term laws always do).
    bool off_scale_every_negative = false;
};
inline constexpr MassPolicy kArrayMassPolicy{};            // Pt_tomass, Freq_tomass, One_pt_tomass
inline constexpr MassPolicy kSingleMassPolicy{true, true}; // SPt_tomass

// fmax(0, x): x when above 0, else 0 (NaN too), without a call into the maths library (the
// cluster fits convert several m/z values per trial position).
inline double NonNegative(double x) {
    return x > 0.0 ? x : 0.0;
}

// The law in use: one of the forms below, with its coefficients.
struct Law {
    enum Form { Standard, Bruker, BrukerRoot, Quadratic, ThreeTerm, Undefined };
    Form form = Undefined;
    double a = 0, b = 0, c = 0;
    double v = 1;         // |Vt|
    bool neg_root = true; // root_sign 0: the (-A - sqrt D) root

    // `unit_voltage_when_zero`: use V = 1 for a trap voltage of 0 (the single-value inverse).
    explicit Law(const SpectrumRecord& r, bool unit_voltage_when_zero = false)
        : a(r.cal_a), b(r.cal_b), c(r.cal_c), v(std::fabs(r.trap_voltage)), neg_root(r.root_sign == 0) {
        if (unit_voltage_when_zero && r.trap_voltage == 0)
            v = 1.0;
        switch (r.cal_law) {
        case CAL_STANDARD:
        case CAL_WALKING:
        case CAL_WALKING_2:
            if (r.source_kind == SOURCE_BRUKER)
                form = r.cal_c == 0 ? Bruker : BrukerRoot;
            else
                form = Standard;
            break;
        case CAL_QUADRATIC_ROOT:
            form = Quadratic;
            break;
        case CAL_THREE_TERM:
            form = ThreeTerm;
            break;
        default:
            form = Undefined;
            break;
        }
    }

    bool defined() const { return form != Undefined; }

    // Root of (B - f) m^2 + A m + C = 0 chosen by root_sign.
    double root(double f) const {
        const double d = std::sqrt(a * a - 4 * c * (b - f));
        return neg_root ? (-a - d) / (2 * (b - f)) : (d - a) / (2 * (b - f));
    }

    // m/z of frequency f under the policy. Undefined laws give f back unchanged.
    double toMass(double f, MassPolicy p) const {
        double m;
        switch (form) {
        case Standard:
            m = a / f + b * v / (f * f);
            return (m < 0 || !std::isfinite(m)) ? kOffScaleMz : m;
        case ThreeTerm:
            m = a + b / f + c * v / (f * f);
            return (m < 0 || !std::isfinite(m)) ? kOffScaleMz : m;
        case Bruker:
            m = a / (f + b);
            break;
        case BrukerRoot:
            m = root(f);
            if (p.raise_bruker_root_to_one && !neg_root && m < 1.0)
                return 1.0;
            break;
        case Quadratic:
            m = root(f);
            break;
        default:
            return f;
        }
        if (!std::isfinite(m) || (p.off_scale_every_negative && m < 0))
            return kOffScaleMz;
        return m;
    }

    // Frequency of m/z m. Undefined laws give m back unchanged.
    double toFrequency(double m) const {
        switch (form) {
        case Standard:
            return (a + std::sqrt(NonNegative(a * a + 4 * m * v * b))) / (2 * m);
        case ThreeTerm: {
            const double dm = m - a;
            return (b + std::sqrt(NonNegative(b * b + 4 * dm * v * c))) / (2 * dm);
        }
        case Bruker:
            return a / m - b;
        case BrukerRoot:
        case Quadratic:
            return a / m + c / (m * m) + b;
        default:
            return m;
        }
    }
};

} // namespace callaw
