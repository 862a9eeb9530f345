// Kendrick mass arithmetic on the CH2 scale.
#pragma once

#include "analysis/formula/ch2_mass.h"
#include "analysis/formula/nearest_integer.h"

#include <cmath>

inline constexpr double kKendrickFactor = 1.0011177;

inline double KendrickMass(double mz) { return mz / kKendrickFactor; }
inline int NominalKendrickMass(double mz) { return NearestInteger(KendrickMass(mz)); }

// Defect in thousandths: (NKM - KM) * 1000 to the nearest integer.
inline int KendrickDefect(double mz) {
    const double km = KendrickMass(mz);
    return NearestInteger((NearestIntegerValue(km) - km) * 1000.0);
}

// Z*: the signed fractional part of NKM / 14 times 14, rounded, minus 14 (-14 ... -1).
inline int KendrickZStar(double mz) {
    double whole = 0;
    const double frac = std::modf(NearestIntegerValue(KendrickMass(mz)) / 14.0, &whole);
    return NearestInteger(frac * 14.0) - 14;
}

// The floor of the Kendrick mass decides the array, not the nominal mass.
inline bool KendrickIsOdd(double mz) {
    const double f = std::floor(KendrickMass(mz));
    return std::fmod(f, 2.0) != 0.0;
}
