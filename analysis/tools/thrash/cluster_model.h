// Shared pieces of the isotope-cluster tools: the constants each routine uses, the model
// settings of the "Spectrum Properties" panel, the m/z <-> data-point map of a record, and the
// view of the intensities a routine reads (the working copy during a run, else the samples).
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/calibration/calibration_laws.h"

#include <array>
#include <cmath>
#include <cstdint>

inline constexpr double kIsotopeSpacing = 1.00235; // Da between isotope peaks
inline constexpr double kLayoutSpacing = 1.0029;   // Da per peak of the height fit and stored clusters
inline constexpr double kProtonMass = 1.00727;
inline constexpr int kDistributionSize = 100;

enum ClusterAnalyte { ANALYTE_PROTEIN = 0, ANALYTE_DNA = 1, ANALYTE_RNA = 2 };

// SPEC_PROPS: the model settings, read afresh by each command.
struct ClusterModelSettings {
    int analyte = ANALYTE_PROTEIN;
    int mix = 0;    // Isotopic Mixture
    int offset = 0; // Offset (reset to 0 by every distribution)
    double ratio = 1.0;
    double delta_mass = 0;
    int max_charge = 30;
};

// One theoretical isotope peak: its m/z and its height (abundance).
struct ThrashPair {
    double mz = 0;
    double abundance = 0;
};
using ThrashTheoryPairs = std::array<ThrashPair, kDistributionSize>;

// One_mass_topt and One_pt_tomass of a record, with the record's law and axis built once.
struct ClusterAxis {
    callaw::FrequencyAxis axis;
    callaw::Law law;
    explicit ClusterAxis(const SpectrumRecord& r) : axis(r), law(r) {}
    double toPoint(double mz) const { return axis.toPoint(law.toFrequency(mz)); }
    double toMz(double point) const { return law.toMass(axis.toFrequency(point), callaw::kArrayMassPolicy); }
};

// The intensities a cluster routine reads and the record's calibration.
struct ClusterSignal {
    const float* data = nullptr;
    int count = 0;
    ClusterAxis axis;
    int polarity = 1; // -1 for a negative trap voltage
    ClusterSignal(const SpectrumRecord& r, const float* values, int n)
        : data(values), count(n), axis(r), polarity(r.trap_voltage < 0 ? -1 : 1) {}
    // The value at point p, 0 outside the data.
    float at(long long p) const { return p >= 0 && p < count ? data[p] : 0.0f; }
    // The largest value over the points [first, last] clipped to the data; 0 when none.
    float maxOver(long long first, long long last) const {
        if (first < 0)
            first = 0;
        if (last >= count)
            last = count - 1;
        if (first > last)
            return 0.0f;
        // The first value, then each later one that exceeds the largest so far (a select
        // rather than a branch: the same value, NaN and the sign of zero included).
        float m = data[first];
        for (long long p = first + 1; p <= last; ++p)
            m = data[p] > m ? data[p] : m;
        return m;
    }
    // Neutral mass of an ion of m/z `mz` and charge z.
    double neutralMass(double mz, int z) const { return z * mz - polarity * z * kProtonMass; }
};

// A whole number of points as an index. A position beyond any record (a cursor at m/z 0, whose
// frequency is infinite) is held at +-2^62 points, where every range check refuses it, rather than
// left to a conversion the language does not define; a position that is not a number counts as
// far below the record.
inline long long SaturatedPoint(double whole) {
    constexpr double kFar = 4611686018427387904.0; // 2^62
    if (!(whole > -kFar))
        return -static_cast<long long>(kFar);
    return static_cast<long long>(whole < kFar ? whole : kFar);
}
// Within +-2^62 the conversion itself truncates toward zero, and the whole part it gives is a
// double exactly, so the point rules below take it in place of a call to floor or trunc (the
// fits read several points per trial position).
inline bool WithinPointRange(double x) {
    constexpr double kFar = 4611686018427387904.0; // 2^62
    return x > -kFar && x < kFar;
}
// The whole part of x toward -infinity as a point index.
inline long long PointFloor(double x) {
    if (WithinPointRange(x)) {
        const long long i = static_cast<long long>(x);
        return static_cast<double>(i) > x ? i - 1 : i;
    }
    return SaturatedPoint(std::floor(x));
}
// The whole part of x toward zero, as the truncating conversions take it.
inline long long PointTrunc(double x) {
    if (WithinPointRange(x))
        return static_cast<long long>(x);
    return SaturatedPoint(std::trunc(x));
}
// floor(x), plus 1 when x - floor(x) >= 0.5.
inline long long RoundHalfUp(double x) {
    if (WithinPointRange(x)) {
        const long long i = PointFloor(x);
        return x - static_cast<double>(i) >= 0.5 ? i + 1 : i;
    }
    const double f = std::floor(x);
    return SaturatedPoint(x - f >= 0.5 ? f + 1 : f);
}
