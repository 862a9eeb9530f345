// Mean and standard deviation of the samples between two plot cursors. Qt-free.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <optional>

struct CursorStatistics {
    int first = 0, last = 0; // data points, inclusive
    double mean = 0;
    double sigma = 0; // n - 1 in the denominator; 0 for one sample
};

// The cursor positions (in the plot's x unit) are converted to data points, ordered,
// truncated and clamped to the data. No statistics when the span lies outside the data.
std::optional<CursorStatistics> StatisticsBetweenCursors(const SpectrumRecord& record, int xUnit, double x1,
                                                         double x2);
