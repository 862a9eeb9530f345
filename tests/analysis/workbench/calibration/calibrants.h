// Calibrants made with the inverse of the standard law, for the fit and walking tests.
#pragma once

#include "analysis/workbench/calibration/calibration_table.h"

#include <cmath>
#include <vector>

// Frequency at which m/z = A/f + B|Vt|/f² gives m.
inline double inverseLaw(double m, double a, double b, double vt) {
    return (a + std::sqrt(a * a + 4 * m * b * std::fabs(vt))) / (2 * m);
}

// One row per mass, in the given order, numbered numberStep, 2 × numberStep, ...
inline std::vector<CalibrantRow> calibrants(const std::vector<double>& masses, double a, double b, double vt,
                                            int numberStep = 1) {
    std::vector<CalibrantRow> rows;
    for (double m : masses) {
        CalibrantRow r;
        r.number = numberStep * (static_cast<int>(rows.size()) + 1);
        r.frequency = inverseLaw(m, a, b, vt);
        r.theoretical = m;
        rows.push_back(r);
    }
    return rows;
}
