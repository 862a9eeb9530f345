// Matching measured peaks to reference m/z values within the automatic-calibration tolerance.
#pragma once

#include "analysis/workbench/calibration/calibration_table.h"

#include <vector>

// A measured m/z m matches a reference r when |m − r| < tolerance(r): limit × r × 10⁻⁶ in ppm
// units, otherwise the limit in m/z.
struct MassTolerance {
    double limit = 1.0;
    bool ppm = true;
    double at(double reference) const { return ppm ? limit * reference * 1e-6 : limit; }
};

// For each reference, the row of `peakMz` nearest to it among the rows within tolerance (the
// first row on equal distances), or -1 when none is.
std::vector<int> MatchReferencesToPeaks(const std::vector<double>& references,
                                        const std::vector<double>& peakMz, MassTolerance tolerance);

// Gives each row the reference within tolerance of its measured m/z that lies closer to it than
// the row's present theoretical value (an unassigned 0 is farther than any match); on equal
// distances the reference earlier in the list wins.
void AssignTheoretical(std::vector<CalibrantRow>& rows, const std::vector<double>& references,
                       MassTolerance tolerance);
