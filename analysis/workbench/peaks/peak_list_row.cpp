/*
 * Formats one list row in which each value follows its own ESC "p…c" marker, with the m/z at the
 * given decimals and S/N appended only on request.
 */
#include "analysis/workbench/peaks/peak_list_row.h"

#include <algorithm>
#include <cstdio>

std::string PeakListRow(const PeakListColumns& c, int mzDecimals, bool withSn) {
    const int d = std::clamp(mzDecimals, 0, 15);
    char buffer[512];
    int n = std::snprintf(
        buffer, sizeof buffer, "\033p30c%i\033p100c%.*f\033p200c%.2f\033p300c%.4f\033p410c%.4f\033p520c%.0f",
        c.number, d, c.mz, c.frequency, c.relativeAbundance, c.scaledAbundance, c.resolvingPower);
    // snprintf returns the untruncated length or a negative error, and the clamp keeps only what
    // the buffer holds.
    std::string row(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
    if (withSn) {
        n = std::snprintf(buffer, sizeof buffer, "\033p600c%.4f", c.sn);
        row.append(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
    }
    return row;
}
