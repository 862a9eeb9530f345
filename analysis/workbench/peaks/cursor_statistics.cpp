/*
 * Converts two cursor positions to data points, then returns the mean and sample standard
 * deviation of the samples between them, inclusive. It returns nothing when the span misses the
 * data.
 */
#include "analysis/workbench/peaks/cursor_statistics.h"

#include "analysis/workbench/processing/processing_window.h"

#include <algorithm>
#include <cmath>

std::optional<CursorStatistics> StatisticsBetweenCursors(const SpectrumRecord& record, int xUnit, double x1,
                                                         double x2) {
    // count is the smaller of point_count and the data length, and a negative point_count counts
    // as 0.
    const long long count =
        std::min<long long>(std::max(record.point_count, 0), static_cast<long long>(record.data.size()));
    const double p1 = CursorToPoint(x1, xUnit, record), p2 = CursorToPoint(x2, xUnit, record);
    if (count <= 0 || std::isnan(p1) || std::isnan(p2))
        return std::nullopt;
    // Truncation rounds toward zero; for example, cursors at points 10.7 and 3.2 give 3 .. 10.
    const double lo = std::trunc(std::min(p1, p2)), hi = std::trunc(std::max(p1, p2));
    if (hi < 0 || lo > static_cast<double>(count - 1))
        return std::nullopt;
    CursorStatistics s;
    s.first = static_cast<int>(std::max(lo, 0.0));
    s.last = static_cast<int>(std::min(hi, static_cast<double>(count - 1)));
    const int n = s.last - s.first + 1;
    double sum = 0;
    for (int i = s.first; i <= s.last; ++i)
        sum += record.data[i];
    s.mean = sum / n;
    // A single sample leaves sigma at 0 instead of dividing by n - 1 = 0.
    if (n > 1) {
        double squares = 0;
        for (int i = s.first; i <= s.last; ++i)
            squares += (record.data[i] - s.mean) * (record.data[i] - s.mean);
        s.sigma = std::sqrt(squares / (n - 1));
    }
    return s;
}
