/*
 * Three separate helpers for repairing single series. One wipes a whole run of entries to no hit,
 * one scans table rows for a run that lacks its formula, and one lists ladder calibrant masses.
 */
#include "analysis/formula/series_repair.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ClearSeriesToNoHit(KendrickArrays& arrays, bool odd, int index) {
    std::vector<KendrickPeak>& a = arrays.array(odd);
    if (index < 0 || index >= static_cast<int>(a.size()))
        return;
    // The series is the run of consecutive entries holding this value, found by walking back to
    // its start and then forward until the value changes.
    const int series = a[static_cast<std::size_t>(index)].series;
    int first = index;
    while (first > 0 && a[static_cast<std::size_t>(first - 1)].series == series)
        --first;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = static_cast<std::size_t>(first); i < a.size() && a[i].series == series; ++i) {
        KendrickPeak& p = a[i];
        p.hits = 0;
        p.dbe = nan;
        p.theor_mz = 0;
        p.ppm_error = nan;
        p.class_text = ",";
        p.formula = "No Hit";
        p.counts = ElementCounts{};
    }
}

int FindNoHitSeries(const std::vector<NoHitScanRow>& rows, int& row, int minMembers, int* runEnd) {
    const int n = static_cast<int>(rows.size());
    int previous = -1, length = 0;
    bool examined = false, fresh = true;
    for (int r = std::max(row, 1); r <= n; ++r) {
        const NoHitScanRow& cell = rows[static_cast<std::size_t>(r - 1)];
        if (cell.divider) {
            fresh = true;
            continue;
        }
        // The first row of a run is never checked; it only starts the count.
        if (fresh || cell.series != previous) {
            previous = cell.series;
            length = 1;
            examined = false;
            fresh = false;
            continue;
        }
        ++length;
        // Only one row per run is checked: the row where the count first reaches minMembers, or
        // the second row when minMembers is 2 or less. For example, a run on rows 4-8 with
        // minMembers 3 checks row 6, and NaN there gives row 6 and runEnd 8.
        if (length < minMembers || examined)
            continue;
        if (std::isnan(cell.dbe)) {
            row = r;
            if (runEnd) {
                int end = r;
                while (end < n && !rows[static_cast<std::size_t>(end)].divider &&
                       rows[static_cast<std::size_t>(end)].series == cell.series)
                    ++end;
                *runEnd = end;
            }
            return 0;
        }
        examined = true;
    }
    row = 0;
    return 1;
}

std::vector<double> CalibrantLadder(double theor, double upper, double ch2) {
    std::vector<double> ladder;
    // The negated test also rejects a NaN spacing, and together with finite bounds it makes the
    // loop end.
    if (!(ch2 > 0) || !std::isfinite(theor) || !std::isfinite(upper))
        return ladder;
    for (int k = 0;; ++k) {
        // Each mass comes from k rather than being accumulated, so rounding does not build up.
        const double m = theor + k * ch2;
        if (m > upper)
            break;
        ladder.push_back(m);
    }
    return ladder;
}
