/*
 * Matches peaks and references by nearest m/z within a tolerance, in both directions. Each side
 * first sorts the values it searches into Keyed entries and drops NaNs. For each query it
 * binary-searches the lower edge of a slightly widened window and walks forward until it passes
 * the upper edge. Within that walk it applies the exact tolerance test and keeps the closest
 * candidate, with the lower original index winning ties. MatchReferencesToPeaks reports one peak
 * row per reference, while AssignTheoretical overwrites a row's theoretical m/z only when the
 * match is closer.
 */
#include "analysis/workbench/calibration/reference_match.h"

#include <algorithm>
#include <cmath>

namespace {

// A value paired with its position in the unsorted input, so that results can name the original
// row.
struct Keyed {
    double value;
    int index;
};

// The finite values with their indices, ascending (equal values by index); NaNs take no part.
std::vector<Keyed> ascending(const std::vector<double>& values) {
    std::vector<Keyed> sorted;
    sorted.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isnan(values[i]))
            sorted.push_back({values[i], static_cast<int>(i)});
    std::sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        // Ordering equal values by index makes the scans meet equal candidates in index order.
        return a.value < b.value || (a.value == b.value && a.index < b.index);
    });
    return sorted;
}

// Position of the first sorted entry whose value is not below v.
std::size_t lowerBound(const std::vector<Keyed>& sorted, double v) {
    // partition_point is valid here only because the vector is sorted ascending by value.
    return static_cast<std::size_t>(
        std::partition_point(sorted.begin(), sorted.end(), [v](const Keyed& k) { return k.value < v; }) -
        sorted.begin());
}

// A search window a little wider than the exact test, so rounding in it never loses a match.
double widened(double tolerance) {
    // Example: a tolerance of 0.0005 widens to about 0.0005000000005 + 1e-12, and the exact d < t
    // test below still makes the decision.
    return std::fabs(tolerance) * (1 + 1e-9) + 1e-12;
}

} // namespace

std::vector<int> MatchReferencesToPeaks(const std::vector<double>& references,
                                        const std::vector<double>& peakMz, MassTolerance tolerance) {
    const std::vector<Keyed> sorted = ascending(peakMz);
    std::vector<int> match(references.size(), -1);
    for (std::size_t k = 0; k < references.size(); ++k) {
        const double r = references[k];
        const double t = tolerance.at(r);
        // Written as !(t > 0) so that NaN and non-positive tolerances (such as a negative
        // reference in ppm units) are skipped too, leaving that reference at -1.
        if (!(t > 0))
            continue;
        int best = -1;
        double bestDistance = 0;
        for (std::size_t p = lowerBound(sorted, r - widened(t)); p < sorted.size(); ++p) {
            const int row = sorted[p].index;
            const double m = sorted[p].value;
            // Written as !(<=) so that a NaN upper bound from a NaN reference ends the scan at
            // once.
            if (!(m <= r + widened(t)))
                break;
            const double d = std::fabs(m - r);
            if (!(d < t))
                continue;
            // Among equal distances the lower peak row wins, whatever order the scan meets them
            // in.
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
    const std::vector<Keyed> sorted = ascending(references);
    // The tolerance grows with the reference in ppm units; the largest bounds every window.
    double widest = 0;
    // Non-finite references are ignored for the bound. Example: references 500 and 1000 at 2 ppm
    // make the widest window 0.002.
    for (double r : references)
        if (std::isfinite(r))
            widest = std::max(widest, std::fabs(tolerance.at(r)));
    for (CalibrantRow& row : rows) {
        const double m = row.measured;
        int best = -1;
        double bestDistance = 0;
        for (std::size_t p = lowerBound(sorted, m - widened(widest)); p < sorted.size(); ++p) {
            const int k = sorted[p].index;
            const double r = sorted[p].value;
            if (!(r <= m + widened(widest)))
                break;
            const double d = std::fabs(m - r);
            // Each reference is tested with its own tolerance, which for smaller references is
            // narrower than the shared scan window.
            if (!(d < tolerance.at(r)))
                continue;
            if (best < 0 || d < bestDistance || (d == bestDistance && k < best)) {
                best = k;
                bestDistance = d;
            }
        }
        // A match replaces the theoretical value only when it is strictly closer than the current
        // one. With theoretical 0 the distance to beat is |m| itself.
        if (best >= 0 && bestDistance < std::fabs(m - row.theoretical))
            row.theoretical = references[best];
    }
}
