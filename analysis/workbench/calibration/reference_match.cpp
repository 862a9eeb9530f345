#include "analysis/workbench/calibration/reference_match.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Indices of `values` in ascending value order (NaN last), equal values by index.
std::vector<int> ascendingOrder(const std::vector<double>& values) {
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
        const double a = values[i], b = values[j];
        if (std::isnan(b))
            return !std::isnan(a);
        return a < b;
    });
    return order;
}

// Position of the first sorted entry whose value is not below v (NaNs sit at the end).
std::size_t lowerBound(const std::vector<int>& order, const std::vector<double>& values, double v) {
    return static_cast<std::size_t>(
        std::partition_point(order.begin(), order.end(), [&](int i) { return values[i] < v; }) -
        order.begin());
}

// A search window a little wider than the exact test, so rounding in it never loses a match.
double widened(double tolerance) {
    return std::fabs(tolerance) * (1 + 1e-9) + 1e-12;
}

} // namespace

std::vector<int> MatchReferencesToPeaks(const std::vector<double>& references,
                                        const std::vector<double>& peakMz, MassTolerance tolerance) {
    const std::vector<int> order = ascendingOrder(peakMz);
    std::vector<int> match(references.size(), -1);
    for (std::size_t k = 0; k < references.size(); ++k) {
        const double r = references[k];
        const double t = tolerance.at(r);
        if (!(t > 0))
            continue;
        int best = -1;
        double bestDistance = 0;
        for (std::size_t p = lowerBound(order, peakMz, r - widened(t)); p < order.size(); ++p) {
            const int row = order[p];
            const double m = peakMz[row];
            if (!(m <= r + widened(t)))
                break;
            const double d = std::fabs(m - r);
            if (!(d < t))
                continue;
            if (best < 0 || d < bestDistance || (d == bestDistance && row < best)) {
                best = row;
                bestDistance = d;
            }
        }
        match[k] = best;
    }
    return match;
}

void AssignTheoretical(std::vector<CalibrantRow>& rows, const std::vector<double>& references,
                       MassTolerance tolerance) {
    const std::vector<int> order = ascendingOrder(references);
    // The tolerance grows with the reference in ppm units; the largest bounds every window.
    double widest = 0;
    for (double r : references)
        if (std::isfinite(r))
            widest = std::max(widest, std::fabs(tolerance.at(r)));
    for (CalibrantRow& row : rows) {
        const double m = row.measured;
        int best = -1;
        double bestDistance = 0;
        for (std::size_t p = lowerBound(order, references, m - widened(widest)); p < order.size(); ++p) {
            const int k = order[p];
            const double r = references[k];
            if (!(r <= m + widened(widest)))
                break;
            const double d = std::fabs(m - r);
            if (!(d < tolerance.at(r)))
                continue;
            if (best < 0 || d < bestDistance || (d == bestDistance && k < best)) {
                best = k;
                bestDistance = d;
            }
        }
        if (best >= 0 && bestDistance < std::fabs(m - row.theoretical))
            row.theoretical = references[best];
    }
}
