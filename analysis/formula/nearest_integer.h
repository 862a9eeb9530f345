// Rounding to the nearest integer as the formula code uses it everywhere: exact halves go to
// the even neighbour, so 0.5 and 1.5 land on 0 and 2 and no direction is favoured.
#pragma once

#include <cmath>

inline double NearestIntegerValue(double x) {
    const double r = std::round(x); // halves away from zero
    if (std::fabs(r - x) == 0.5) {
        return 2.0 * std::round(x / 2.0);
    }
    return r;
}

inline int NearestInteger(double x) { return static_cast<int>(NearestIntegerValue(x)); }
