// The points of the error plots: the ppm error of every entry of both Kendrick arrays that
// carries a formula (isotope peaks included), against its m/z or its signal-to-noise ratio;
// and the two-column CSV of the same points.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <string>
#include <vector>

enum class ErrorPlotKind { Mass, SignalToNoise };

struct ErrorPoints {
    std::vector<double> x, y;
};

// Odd entries first, then even entries, in array order; entries whose `hits` is 0 are left out.
ErrorPoints CollectErrorPoints(const KendrickArrays& arrays, ErrorPlotKind kind);

// "Mass to charge, ppm error" or "Signal to noise, ppm error", then one "%f, %f" line per point.
std::string ErrorCsvText(const ErrorPoints& points, ErrorPlotKind kind);

// Writes the CSV to `path`, replacing what was there. Returns 0, or -1 with `error` naming the
// file; a failed write leaves a former file untouched.
int SaveErrorCsv(const std::string& path, const KendrickArrays& arrays, ErrorPlotKind kind,
                 std::string& error);
